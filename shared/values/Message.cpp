// Message record: fields, copies and the "|" text form.
#include "shared/values/Message.h"

#include <cstdio>

#include <boost/lexical_cast.hpp>

// Takes "|"-separated pieces from the front of a text; the piece after the last
// "|" is the last one.
class CPieceReader
{
public:
    explicit CPieceReader(const std::string& text) : mText(text), mPosition(0), mLast(false) {}

    std::string Next()
    {
        size_t bar = mText.find('|', mPosition);
        if (bar == std::string::npos)
        {
            mLast = true;
            std::string piece = mText.substr(mPosition);
            mPosition = mText.size();
            return piece;
        }
        std::string piece = mText.substr(mPosition, bar - mPosition);
        mPosition = bar + 1;
        return piece;
    }

    // True once the piece without a "|" behind it has been taken.
    bool IsDone() const { return mLast; }

private:
    const std::string& mText;
    size_t mPosition;
    bool mLast;
};

CMessage::CMessage()
    : CMessage(TModuleId::Unknown, TMessageId::Unknown)
{
}

CMessage::CMessage(TModuleId module)
    : CMessage(module, TMessageId::Unknown)
{
}

CMessage::CMessage(TMessageId id)
    : CMessage(TModuleId::Unknown, id)
{
}

CMessage::CMessage(TModuleId module, TMessageId id)
    : mModule(module),
      mId(id)
{
    ClearIndexes();
}

TModuleId CMessage::GetModule() const
{
    return mModule;
}

void CMessage::SetModule(TModuleId module)
{
    mModule = module;
}

TMessageId CMessage::GetId() const
{
    return mId;
}

void CMessage::SetId(TMessageId id)
{
    mId = id;
}

std::int32_t CMessage::GetIndex1() const { return mIndexes[0]; }
std::int32_t CMessage::GetIndex2() const { return mIndexes[1]; }
std::int32_t CMessage::GetIndex3() const { return mIndexes[2]; }
std::int32_t CMessage::GetIndex4() const { return mIndexes[3]; }
std::int32_t CMessage::GetIndex5() const { return mIndexes[4]; }
std::int32_t CMessage::GetIndex6() const { return mIndexes[5]; }
std::int32_t CMessage::GetIndex7() const { return mIndexes[6]; }

void CMessage::SetIndex1(std::int32_t value) { mIndexes[0] = value; }
void CMessage::SetIndex2(std::int32_t value) { mIndexes[1] = value; }
void CMessage::SetIndex3(std::int32_t value) { mIndexes[2] = value; }
void CMessage::SetIndex4(std::int32_t value) { mIndexes[3] = value; }
void CMessage::SetIndex5(std::int32_t value) { mIndexes[4] = value; }
void CMessage::SetIndex6(std::int32_t value) { mIndexes[5] = value; }
void CMessage::SetIndex7(std::int32_t value) { mIndexes[6] = value; }

void CMessage::SetIndex(unsigned n, std::int32_t value)
{
    if (n < kIndexCount)
    {
        mIndexes[n] = value;
    }
}

void CMessage::ClearIndexes()
{
    for (unsigned i = 0; i < kIndexCount; ++i)
    {
        mIndexes[i] = -1;
    }
}

CArgument CMessage::GetArgument1() const
{
    return mArgument1;
}

CArgument CMessage::GetArgument2() const
{
    return mArgument2;
}

void CMessage::SetArgument1(const CArgument& argument)
{
    mArgument1 = argument;
}

void CMessage::SetArgument2(const CArgument& argument)
{
    mArgument2 = argument;
}

void CMessage::ClearArguments()
{
    mArgument1 = CArgument();
    mArgument2 = CArgument();
}

CIpAddress CMessage::GetSender() const
{
    return mSender;
}

void CMessage::SetSender(const CIpAddress& sender)
{
    mSender = sender;
}

std::string CMessage::ToString() const
{
    char number[16];
    std::string text;
    std::snprintf(number, sizeof(number), "%u|", static_cast<unsigned>(mModule));
    text += number;
    std::snprintf(number, sizeof(number), "%u|", static_cast<unsigned>(mId) & 0xFFFFu);
    text += number;
    for (unsigned i = 0; i < kIndexCount; ++i)
    {
        std::snprintf(number, sizeof(number), "%d|", static_cast<int>(mIndexes[i]));
        text += number;
    }
    const CArgument* arguments[] = {&mArgument1, &mArgument2};
    for (const CArgument* argument : arguments)
    {
        text += CArgument::GetTypeName(argument->GetType());
        text += '|';
        text += argument->ToString();
        text += '|';
    }
    return text;
}

bool CMessage::Parse(const std::string& text)
{
    if (text.empty())
    {
        return false;
    }
    try
    {
        // Read into a staged message that starts as a default message assigned
        // over this one (the arguments keep their strings and colour slots), and
        // take it over only when the whole text was read.
        CMessage staged;
        staged.mArgument1.AssignAll(mArgument1);
        staged.mArgument2.AssignAll(mArgument2);
        staged.mArgument1 = CArgument();
        staged.mArgument2 = CArgument();
        staged.ReadFields(text);

        mModule = staged.mModule;
        mId = staged.mId;
        for (unsigned i = 0; i < kIndexCount; ++i)
        {
            mIndexes[i] = staged.mIndexes[i];
        }
        mSender = staged.mSender;
        mArgument1.SwapAll(staged.mArgument1);
        mArgument2.SwapAll(staged.mArgument2);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void CMessage::ReadFields(const std::string& text)
{
    CPieceReader reader(text);
    mModule = static_cast<TModuleId>(boost::lexical_cast<std::uint32_t>(reader.Next()));
    if (reader.IsDone())
    {
        return;
    }
    mId = static_cast<TMessageId>(boost::lexical_cast<std::uint32_t>(reader.Next()));
    if (reader.IsDone())
    {
        return;
    }
    for (unsigned i = 0; i < kIndexCount; ++i)
    {
        mIndexes[i] = boost::lexical_cast<std::int32_t>(reader.Next());
        if (reader.IsDone())
        {
            return;
        }
    }
    CArgument* arguments[] = {&mArgument1, &mArgument2};
    for (CArgument* argument : arguments)
    {
        std::string name = reader.Next();
        // A type name with nothing behind it also serves as the value text.
        std::string value = reader.IsDone() ? name : reader.Next();
        argument->SetType(CArgument::GetTypeFromName(name));
        argument->Parse(value);
        if (reader.IsDone())
        {
            return;
        }
    }
}
