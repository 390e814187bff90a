// A private settings folder for one test: created empty, named by
// SSPLAYER_CONFIG_DIR while the test runs, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace ss::test {

class TempConfigFolder {
public:
    TempConfigFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ssplayer-config-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
        ::setenv("SSPLAYER_CONFIG_DIR", path_.c_str(), 1);
    }
    ~TempConfigFolder() {
        ::unsetenv("SSPLAYER_CONFIG_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempConfigFolder(const TempConfigFolder&) = delete;
    TempConfigFolder& operator=(const TempConfigFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ss::test
