// Small helpers shared by the image, surface and glyph tests: pictures as text and a captured log.
#pragma once

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/resources/Image.h"

#include <algorithm>
#include <string>
#include <vector>

namespace imagetest {

// A picture as text: one string per row.
using Rows = std::vector<std::string>;

// Whether the line is one of the lines.
inline bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// An image of one colour.
inline CImage Plain(uint32_t width, uint32_t height, const CColour8& colour)
{
    CImage image(width, height);
    image.Fill(colour, false);
    return image;
}

// The image as rows of characters: '#' where the pixel equals ink, '.' elsewhere.
inline Rows Picture(const CImage& image, const CColour8& ink)
{
    Rows rows;
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
    {
        std::string row;
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
            row += image.GetPixel(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A picture whose pixels all differ: red = x, green = y, blue = 7, alpha 255.
inline CImage Numbered(uint32_t width, uint32_t height)
{
    CImage image(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, CColour8(x, y, 7u, 255u));
    return image;
}

// Installs an in-memory logger for the test's lifetime and restores the old one.
class CCapturedLog
{
public:
    CCapturedLog() : mSavedData(gDataDirectory), mSavedLogger(gLogger)
    {
        gDataDirectory.clear();
        gLogger = new CLogger(2);
        mFirst = gLogger->GetLines().size();
    }
    ~CCapturedLog()
    {
        delete gLogger;
        gLogger = mSavedLogger;
        gDataDirectory = mSavedData;
    }
    CCapturedLog(const CCapturedLog&) = delete;
    CCapturedLog& operator=(const CCapturedLog&) = delete;

    // "sender|text" of every line logged since construction.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> result;
        const std::vector<CLogLine> lines = gLogger->GetLines();
        for (size_t n = mFirst; n < lines.size(); ++n)
            result.push_back(lines[n].GetSender() + "|" + lines[n].GetText());
        return result;
    }

private:
    decltype(gDataDirectory) mSavedData;
    CLogger* mSavedLogger;
    size_t mFirst = 0;
};

} // namespace imagetest
