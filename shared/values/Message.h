// Message record of the object protocol: module, message id, indexes, two typed values, sender.
#pragma once

#include <cstdint>
#include <string>

#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/ModuleId.h"
#include "shared/values/Argument.h"
#include "shared/values/IpAddress.h"

// A plain value: copies are deep, each argument copied as CArgument copies.
// No operation throws (apart from running out of memory); Parse reports a
// malformed text by returning false.
class CMessage
{
public:
    static constexpr unsigned kIndexCount = 7;

    CMessage();
    explicit CMessage(TModuleId module);
    CMessage(TModuleId module, TMessageId id);
    explicit CMessage(TMessageId id);

    TModuleId GetModule() const;
    void SetModule(TModuleId module);
    TMessageId GetId() const;
    void SetId(TMessageId id);

    std::int32_t GetIndex1() const;
    std::int32_t GetIndex2() const;
    std::int32_t GetIndex3() const;
    std::int32_t GetIndex4() const;
    std::int32_t GetIndex5() const;
    std::int32_t GetIndex6() const;
    std::int32_t GetIndex7() const;
    void SetIndex1(std::int32_t value);
    void SetIndex2(std::int32_t value);
    void SetIndex3(std::int32_t value);
    void SetIndex4(std::int32_t value);
    void SetIndex5(std::int32_t value);
    void SetIndex6(std::int32_t value);
    void SetIndex7(std::int32_t value);
    // Index n + 1 for n from 0 to 6; any other n changes nothing.
    void SetIndex(unsigned n, std::int32_t value);
    // Every index back to -1 (none).
    void ClearIndexes();

    CArgument GetArgument1() const;
    CArgument GetArgument2() const;
    // Assigned with CArgument's assignment: members it does not copy for the
    // new value's type keep their content.
    void SetArgument1(const CArgument& argument);
    void SetArgument2(const CArgument& argument);
    // Assigns an empty typed value to each argument: type "Unknown" and initial
    // members, except the string and colour slots, which that assignment keeps.
    void ClearArguments();

    CIpAddress GetSender() const;
    void SetSender(const CIpAddress& sender);

    // Module, message id (low 16 bits), seven indexes, then type name and stored
    // text of each argument, every field followed by "|". The sender is not written.
    std::string ToString() const;
    // Reads the "|" form. Returns false for an empty or malformed text and then
    // leaves the message exactly as it was. On success the message is what a
    // default message assigned over it and then filled from the text gives.
    bool Parse(const std::string& text);

private:
    // Reads the fields in order; throws on a piece that does not convert.
    void ReadFields(const std::string& text);

    TModuleId mModule;
    TMessageId mId;
    std::int32_t mIndexes[kIndexCount];
    CArgument mArgument1;
    CArgument mArgument2;
    CIpAddress mSender;
};
