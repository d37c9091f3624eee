// Parameters of a moving shape: path, speed, sizes and phase offset.
#include "shared/values/Shape.h"

#include <boost/lexical_cast.hpp>
#include <boost/lexical_cast/try_lexical_convert.hpp>
#include <cstdint>
#include <tinyxml.h>
#include <vector>

// Default for the speed and both sizes; the offset defaults to 0.
static const float kDefaultSize = 0.5f;

// A negative value becomes 0; anything else, not a number too, stays.
static float NotNegative(float value)
{
    return value < 0.0f ? 0.0f : value;
}

static std::string FloatText(float value)
{
    // Shared by ToString and WriteXml, so the string form and the XML form print numbers the same
    // way.
    return boost::lexical_cast<std::string>(value);
}

// The whole text as a float into value; false, with value unchanged, when it is not one.
static bool ReadFloat(const std::string& text, float& value)
{
    float read = 0.0f;
    // The conversion needs the whole text to be a number: "0.5" reads, while "0.5x" or an empty
    // text does not.
    if (!boost::conversion::try_lexical_convert(text, read))
    {
        return false;
    }
    value = read;
    return true;
}

CShape::CShape()
    : mAlgorithm(TShapeAlgorithm::None), mSpeed(kDefaultSize), mSizeX(kDefaultSize), mSizeY(kDefaultSize),
      mOffset(0.0f)
{
}

void CShape::SetSpeed(float speed)
{
    mSpeed = NotNegative(speed);
}

void CShape::SetSizeX(float size)
{
    mSizeX = NotNegative(size);
}

void CShape::SetSizeY(float size)
{
    mSizeY = NotNegative(size);
}

void CShape::SetOffset(float offset)
{
    mOffset = NotNegative(offset);
}

CShape& CShape::operator*=(float factor)
{
    // Example: sizes of 0.5 scaled by -2 give -1, which is stored as 0.
    mSizeX = NotNegative(mSizeX * factor);
    mSizeY = NotNegative(mSizeY * factor);
    return *this;
}

CShape& CShape::operator+=(const CShape& other)
{
    // Only the sizes combine; this shape's algorithm, speed and offset stay, and those of other
    // are not read. Example: 0.5 - 0.75 gives 0.
    mSizeX = NotNegative(mSizeX + other.mSizeX);
    mSizeY = NotNegative(mSizeY + other.mSizeY);
    return *this;
}

CShape& CShape::operator-=(const CShape& other)
{
    mSizeX = NotNegative(mSizeX - other.mSizeX);
    mSizeY = NotNegative(mSizeY - other.mSizeY);
    return *this;
}

bool CShape::operator==(const CShape& other) const
{
    // Exact float comparison, so a shape with a NaN field is unequal even to itself.
    return mAlgorithm == other.mAlgorithm && mSpeed == other.mSpeed && mSizeX == other.mSizeX
        && mSizeY == other.mSizeY && mOffset == other.mOffset;
}

bool CShape::operator!=(const CShape& other) const
{
    return !(*this == other);
}

bool CShape::operator<(const CShape& other) const
{
    // Two shapes with the same algorithm but different sizes are neither < nor >, yet !=; an
    // ordered container keyed on CShape keeps only one of them.
    return mAlgorithm < other.mAlgorithm;
}

bool CShape::operator>(const CShape& other) const
{
    return mAlgorithm > other.mAlgorithm;
}

std::string CShape::ToString() const
{
    // The algorithm is printed as a number, not a name; a stored value such as -1 prints as its
    // unsigned 32-bit value.
    return boost::lexical_cast<std::string>(static_cast<std::uint32_t>(mAlgorithm)) + "|" + FloatText(mSpeed) + "|"
        + FloatText(mSizeX) + "|" + FloatText(mSizeY) + "|" + FloatText(mOffset);
}

bool CShape::FromString(const std::string& text)
{
    // An empty text keeps every field as it was, including a shape that is not the default.
    if (text.empty())
    {
        return true;
    }
    *this = CShape();
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;)
    {
        // Every '|' splits, so empty pieces are kept: "4||0.5" gives "4", "", "0.5", and the empty
        // piece then fails to read. The loop always pushes at least one piece, so pieces[0]
        // exists.
        const std::string::size_type bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
        {
            break;
        }
        start = bar + 1;
    }

    std::uint32_t algorithm = 0;
    // The fields are already back to the defaults, so a bad algorithm piece leaves a default
    // shape.
    if (!boost::conversion::try_lexical_convert(pieces[0], algorithm))
    {
        return false;
    }
    // Any 32-bit number is stored as it stands, even one with no name.
    mAlgorithm = static_cast<TShapeAlgorithm>(algorithm);
    float* const fields[] = { &mSpeed, &mSizeX, &mSizeY, &mOffset };
    // Missing trailing pieces keep the defaults and still give true: "2|1.5" gives Square with
    // speed 1.5. Pieces after the fifth are ignored. Values go into the fields directly, not
    // through the setters, so a negative number is kept as read.
    for (std::size_t i = 0; i < 4 && i + 1 < pieces.size(); ++i)
    {
        if (!ReadFloat(pieces[i + 1], *fields[i]))
        {
            return false;
        }
    }
    return true;
}

void CShape::WriteXml(TiXmlNode* node) const
{
    if (!node)
    {
        return;
    }
    // The algorithm is written by name; a value with no name gets an empty text.
    const std::pair<const char*, std::string> children[] = {
        { "algorithm", GetShapeAlgorithmName(mAlgorithm) },
        { "speed", FloatText(mSpeed) },
        { "size_x", FloatText(mSizeX) },
        { "size_y", FloatText(mSizeY) },
        { "offset", FloatText(mOffset) },
    };
    for (const auto& child : children)
    {
        // LinkEndChild gives TinyXML ownership of the new element and its text, so nothing is
        // deleted here.
        TiXmlElement* element = new TiXmlElement(child.first);
        element->LinkEndChild(new TiXmlText(child.second));
        node->LinkEndChild(element);
    }
}

bool CShape::ReadXml(const TiXmlNode* node)
{
    if (!node)
    {
        return false;
    }
    // Only element children are read; unknown names are skipped, and a repeated name leaves the
    // later value.
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string name = child->ValueStr();
        const char* value = child->GetText();
        const std::string text = value ? value : "";
        if (name == "algorithm")
        {
            // None is the lookup's no-match result, so an unknown name and the name "None" alike
            // leave the algorithm unchanged; ReadXml never sets None.
            const TShapeAlgorithm algorithm = GetShapeAlgorithmFromName(text);
            if (algorithm != TShapeAlgorithm::None)
            {
                mAlgorithm = algorithm;
            }
            continue;
        }
        float* field = nullptr;
        if (name == "speed")
        {
            field = &mSpeed;
        }
        else if (name == "size_x")
        {
            field = &mSizeX;
        }
        else if (name == "size_y")
        {
            field = &mSizeY;
        }
        else if (name == "offset")
        {
            field = &mOffset;
        }
        // An element with no text reads as "" and fails the conversion, so false is returned.
        if (field && !ReadFloat(text, *field))
        {
            return false;
        }
    }
    return true;
}
