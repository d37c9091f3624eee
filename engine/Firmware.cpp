// One firmware file of the firmware store, as the front end's firmware list shows it.
#include "engine/Firmware.h"

#include "engine/FirmwareManager.h"
#include "shared/values/Macro.h"
#include "shared/values/Message.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <limits>

CFirmware::CFirmware(CFirmwareManager* owner, const std::string& path)
    : mOwner(owner), mPath(path)
{
    boost::system::error_code error;
    // The error_code overloads report failure instead of throwing: a missing or non-regular path
    // leaves size 0 and the default date, and a failed size read still leaves the date read.
    if (boost::filesystem::is_regular_file(path, error) && !error)
    {
        const boost::uintmax_t size = boost::filesystem::file_size(path, error);
        // A 5 GB file, 5368709120 bytes, shows as 4294967295.
        if (!error)
        {
            // Firmware files are far below 4 GB; a larger one shows the largest size there is.
            mSize = size > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                      : static_cast<std::uint32_t>(size);
        }
        mDate = CDate(boost::filesystem::path(path));
    }
}

CFirmware::~CFirmware()
{
    Notify(NOTIFY_RELEASE);
}

int CFirmware::GetIndex() const
{
    return mOwner != nullptr ? mOwner->IndexOf(this) : -1;
}

void CFirmware::Receive(const CMessage& message)
{
    // The reply is a copy of the request with argument 1 filled in, so module, id and indexes go
    // back as they came; other ids return before anything is queued.
    CMessage reply(message);
    switch (message.GetId())
    {
    case TMessageId::GetLabel:
        reply.SetArgument1(CArgument(mPath));
        break;
    case TMessageId::ccGetDate:
        reply.SetArgument1(CArgument(mDate));
        break;
    case TMessageId::ccGetSize:
        reply.SetArgument1(CArgument(mSize));
        break;
    default:
        return;
    }
    CMacro macro;
    macro.Add(reply);
    SendToProxy(macro);
}

void CFirmware::Notify(TNotify code)
{
    // Without an owner nothing is posted, which also keeps the destructor silent.
    if (mOwner == nullptr)
    {
        return;
    }
    CMessage message(TModuleId::Firmware, TMessageId::Notify);
    message.SetIndex1(GetIndex());
    message.SetArgument1(CArgument(static_cast<std::uint32_t>(code)));
    mOwner->NotifyProxy(message);
}

void CFirmware::SendToProxy(const CMacro& macro)
{
    if (mOwner != nullptr)
    {
        mOwner->SendToProxy(macro);
    }
}

bool CFirmware::CompareByPath(const CFirmware& other) const
{
    const boost::filesystem::path mine(mPath);
    const boost::filesystem::path theirs(other.mPath);
    auto a = mine.begin();
    auto b = theirs.begin();
    // Element by element: "a/b" orders before "a.c/x" because "a" is less than "a.c", though as
    // whole strings '.' sorts before '/'.
    for (; a != mine.end() && b != theirs.end(); ++a, ++b)
    {
        const int order = a->string().compare(b->string());
        if (order != 0)
        {
            return order < 0;
        }
    }
    // Equal paths give false, keeping the order strict for sorting.
    return a == mine.end() && b != theirs.end();
}

bool CompareFirmwareByPath(const CFirmware* first, const CFirmware* second)
{
    // Both pointers are dereferenced, so neither may be null.
    return first->CompareByPath(*second);
}
