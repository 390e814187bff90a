/*
 * Builds byte code by appending to one buffer, where a record is its code byte, a 16-bit length
 * and that many bytes of data, and a plain operation is the code byte alone.
 */
#include "flash/avm1_actions.h"

namespace ss {

namespace {

constexpr uint8_t ActionPush = 0x96;
constexpr uint8_t ActionDefineFunction = 0x9b;
constexpr uint8_t PushTypeString = 0;
constexpr uint8_t PushTypeInteger = 7;

// Low byte first, so 300 goes out as 2c 01. The value must not exceed 65535, since higher bits are
// dropped.
void PutU16(std::vector<uint8_t>& out, size_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

}  // namespace

void Avm1Actions::Record(uint8_t code, size_t length) {
    bytes_.push_back(code);
    PutU16(bytes_, length);
}

Avm1Actions& Avm1Actions::PushString(std::string_view text) {
    Record(ActionPush, 1 + text.size() + 1);  // type, text, terminating zero
    bytes_.push_back(PushTypeString);
    for (const char c : text) bytes_.push_back(uint8_t(c));
    bytes_.push_back(0);
    return *this;
}

Avm1Actions& Avm1Actions::PushInteger(int32_t value) {
    Record(ActionPush, 1 + 4);
    bytes_.push_back(PushTypeInteger);
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    return *this;
}

Avm1Actions& Avm1Actions::Op(uint8_t code) {
    bytes_.push_back(code);
    return *this;
}

// The record's length stays 5 because it leaves out the body, whose size stands in the last two of
// those bytes. The body is copied, so later additions to it do not reach this function.
Avm1Actions& Avm1Actions::PushFunction(const Avm1Actions& body) {
    // An empty name, no parameters, then the size of the code that follows the record.
    Record(ActionDefineFunction, 1 + 2 + 2);
    bytes_.insert(bytes_.end(), {0, 0, 0});
    PutU16(bytes_, body.bytes_.size());
    bytes_.insert(bytes_.end(), body.bytes_.begin(), body.bytes_.end());
    return *this;
}

}  // namespace ss
