// The front end's mirror of one firmware file of the store: its path, date and size.
#include "app/proxy/PrxFirmware.h"

#include "app/proxy/PrxFirmwareManager.h"
#include "shared/foundation/names/MessageId.h"
#include "shared/foundation/names/Notify.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

namespace
{
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
}

// Lengths are compared first, so paths of different length never match. "fw\a.bin" matches
// "fw/a.bin", but "FW/a.bin" does not match "fw/a.bin".
bool IsSamePath(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i] && !(IsSeparator(a[i]) && IsSeparator(b[i])))
        {
            return false;
        }
    }
    return true;
}

std::string ToSlashes(const std::string& path)
{
    std::string result = path;
    for (char& c : result)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    return result;
}

bool StorePath(std::string& stored, const std::string& received)
{
    // A reply that differs from the stored path only in its separators changes nothing and raises
    // no notification.
    if (IsSamePath(received, stored))
    {
        return false;
    }
    stored = ToSlashes(received);
    return true;
}

CPrxFirmware::CPrxFirmware(CPrxFirmwareManager* owner)
    : mOwner(owner),
      mSize(0)
{
}

CPrxFirmware::~CPrxFirmware() = default;

std::string CPrxFirmware::GetFileName() const
{
    // Stored paths hold only slashes, so searching for a slash is enough: "fw/a.bin" gives
    // "a.bin", and a path without a slash comes back whole.
    const std::size_t slash = mPath.find_last_of('/');
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

std::string CPrxFirmware::GetSizeText() const
{
    // The shifts truncate: 1536 bytes give "1kB", and 5000000 bytes give "4MB".
    if (mSize < 1024u)
    {
        return std::to_string(mSize);
    }
    if (mSize < 1048576u)
    {
        return std::to_string(mSize >> 10) + "kB";
    }
    return std::to_string(mSize >> 20) + "MB";
}

int CPrxFirmware::GetIndex() const
{
    return mOwner ? mOwner->IndexOf(this) : -1;
}

void CPrxFirmware::Receive(const CMessage& message)
{
    CMacro macro;
    // The request copies the incoming message, keeping its module and indexes, so each question
    // goes back to the same entry; all questions leave in one macro.
    CMessage request = message;
    auto ask = [&](TMessageId id) {
        request.SetId(id);
        macro.Add(request);
    };

    switch (message.GetId())
    {
    case TMessageId::Notify:
    {
        const std::uint32_t code = message.GetArgument1().GetUnsigned();
        // NOTIFY_LABEL asks only for the label. Any code other than it and NOTIFY_RELEASE asks for
        // the label, date and size.
        if (code == NOTIFY_LABEL)
        {
            ask(TMessageId::GetLabel);
        }
        else if (code == NOTIFY_RELEASE)
        {
            // The entry is gone in the engine; the mirror stays until the next count reply.
            Notify(NOTIFY_RELEASE);
        }
        else
        {
            ask(TMessageId::GetLabel);
            ask(TMessageId::ccGetDate);
            ask(TMessageId::ccGetSize);
        }
        break;
    }
    case TMessageId::GetLabel:
    {
        // Each reply below notifies only when the stored value changes, and it uses that value's
        // own code.
        if (StorePath(mPath, message.GetArgument1().GetString()))
        {
            Notify(NOTIFY_LABEL);
        }
        break;
    }
    case TMessageId::ccGetDate:
    {
        const CDate date = message.GetArgument1().GetDate();
        if (date != mDate)
        {
            mDate = date;
            Notify(NOTIFY_DATE);
        }
        break;
    }
    case TMessageId::ccGetSize:
    {
        const std::uint32_t size = message.GetArgument1().GetUnsigned();
        if (size != mSize)
        {
            mSize = size;
            Notify(NOTIFY_SIZE);
        }
        break;
    }
    default:
        break;
    }

    // Nothing is sent without an owner.
    if (macro.GetCount() > 0 && mOwner)
    {
        mOwner->Send(macro);
    }
}
