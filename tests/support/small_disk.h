// A tmpfs of a few kilobytes mounted for one test: a disk that fills up or turns
// read-only under the code it holds. Mounting needs root, which the tests have here
// and in CI; without it Mounted() is false and the test skips.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace ss::test {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 256) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ssplayer-disk-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            problem_ = std::string("mkdtemp: ") + std::strerror(errno);
            return;
        }
        path_ = pattern;
        // Few inodes, so that filling them is quick too.
        options_ = "size=" + std::to_string(kilobytes) + "k,nr_inodes=64,mode=0700";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) != 0)
            problem_ =
                std::string("cannot mount a small tmpfs (root needed): ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (Mounted()) ::umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) ::rmdir(path_.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& Path() const { return path_; }

    // Takes every free block with a filler file; files can still be created, not written.
    void FillSpace() {
        const std::string block(4096, 'F');
        const int fd = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    // Takes every free inode with empty filler files: nothing more can be created.
    void FillInodes() {
        for (int i = 0;; ++i) {
            const int fd = ::open((path_ / ("filler" + std::to_string(i))).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0) break;
            ::close(fd);
        }
    }
    // Gives the space and the inodes back.
    void Empty() {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            if (entry.path().filename().string().starts_with("filler"))
                std::filesystem::remove(entry.path());
    }
    bool MakeReadOnly() {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) ==
               0;
    }

private:
    std::filesystem::path path_;
    std::string options_;
    std::string problem_;
};

}  // namespace ss::test
