// Writes the few ActionScript 1/2 byte-code records the player adds to movies:
// pushes of strings and integers, plain operations and functions without
// parameters. Each method appends to the same buffer; End closes an action list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ss {

namespace avm1_op {
inline constexpr uint8_t End = 0x00;
inline constexpr uint8_t Add = 0x0a;
inline constexpr uint8_t Multiply = 0x0c;
inline constexpr uint8_t Divide = 0x0d;
inline constexpr uint8_t Pop = 0x17;
inline constexpr uint8_t ToInteger = 0x18;
inline constexpr uint8_t GetVariable = 0x1c;
inline constexpr uint8_t Trace = 0x26;
inline constexpr uint8_t CallFunction = 0x3d;
inline constexpr uint8_t Return = 0x3e;
inline constexpr uint8_t GetMember = 0x4e;
inline constexpr uint8_t SetMember = 0x4f;
inline constexpr uint8_t CallMethod = 0x52;
}  // namespace avm1_op

class Avm1Actions {
public:
    Avm1Actions& PushString(std::string_view text);
    Avm1Actions& PushInteger(int32_t value);
    Avm1Actions& Op(uint8_t code);
    // An anonymous function of no parameters whose code is `body`, pushed.
    Avm1Actions& PushFunction(const Avm1Actions& body);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    // A record's code and the length of the data that follows.
    void Record(uint8_t code, size_t length);

    std::vector<uint8_t> bytes_;
};

}  // namespace ss
