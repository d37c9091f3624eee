// Nine components between 0 and 1 that frame a light beam.
#include "shared/values/Frame.h"

#include <boost/lexical_cast.hpp>
#include <cstdlib>

// Limits to 0 .. 1; not a number passes unchanged.
static float Limit(float value)
{
    if (value < 0.0f)
    {
        return 0.0f;
    }
    if (value > 1.0f)
    {
        return 1.0f;
    }
    return value;
}

CFrame::CFrame()
    : mComponents{ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f }
{
}

void CFrame::Set(unsigned index, float value)
{
    mComponents[index] = Limit(value);
}

CFrame& CFrame::operator*=(float factor)
{
    for (float& component : mComponents)
    {
        component = Limit(component * factor);
    }
    return *this;
}

CFrame& CFrame::operator+=(const CFrame& other)
{
    for (unsigned i = 0; i < kComponentCount; ++i)
    {
        mComponents[i] = Limit(mComponents[i] + other.mComponents[i]);
    }
    return *this;
}

CFrame& CFrame::operator-=(const CFrame& other)
{
    for (unsigned i = 0; i < kComponentCount; ++i)
    {
        mComponents[i] = Limit(mComponents[i] - other.mComponents[i]);
    }
    return *this;
}

bool CFrame::operator==(const CFrame& other) const
{
    for (unsigned i = 0; i < kComponentCount; ++i)
    {
        if (mComponents[i] != other.mComponents[i])
        {
            return false;
        }
    }
    return true;
}

bool CFrame::operator!=(const CFrame& other) const
{
    return !(*this == other);
}

float CFrame::GetSum() const
{
    float sum = 0.0f;
    for (float component : mComponents)
    {
        sum += component;
    }
    return sum;
}

bool CFrame::operator<(const CFrame& other) const
{
    return GetSum() < other.GetSum();
}

bool CFrame::operator>(const CFrame& other) const
{
    return GetSum() > other.GetSum();
}

std::string CFrame::ToString() const
{
    std::string text;
    for (unsigned i = 0; i < kComponentCount; ++i)
    {
        if (i > 0)
        {
            text += " ";
        }
        text += boost::lexical_cast<std::string>(mComponents[i]);
    }
    return text;
}

void CFrame::FromString(const std::string& text)
{
    const char* position = text.c_str();
    for (float& component : mComponents)
    {
        char* end = nullptr;
        const float value = std::strtof(position, &end);
        if (end == position)
        {
            return;
        }
        component = value;
        position = end;
    }
}
