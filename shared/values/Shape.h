// Parameters of a moving shape: path, speed, sizes and phase offset.
#pragma once

#include "shared/values/ShapeAlgorithm.h"

#include <string>

class TiXmlNode;

class CShape
{
public:
    CShape();    // None, speed 0.5, sizes 0.5, offset 0

    TShapeAlgorithm GetAlgorithm() const { return mAlgorithm; }
    void SetAlgorithm(TShapeAlgorithm algorithm) { mAlgorithm = algorithm; }
    // Each setter stores a negative value as 0.
    float GetSpeed() const { return mSpeed; }
    void SetSpeed(float speed);
    float GetSizeX() const { return mSizeX; }
    void SetSizeX(float size);
    float GetSizeY() const { return mSizeY; }
    void SetSizeY(float size);
    float GetOffset() const { return mOffset; }
    void SetOffset(float offset);

    // Scale, add or subtract the two sizes; a negative result becomes 0.
    CShape& operator*=(float factor);
    CShape& operator+=(const CShape& other);
    CShape& operator-=(const CShape& other);

    bool operator==(const CShape& other) const;
    bool operator!=(const CShape& other) const;
    // Order by algorithm only.
    bool operator<(const CShape& other) const;
    bool operator>(const CShape& other) const;

    // "4|0.5|0.5|0.5|0": algorithm, speed, size_x, size_y, offset.
    std::string ToString() const;
    // Reads the text of ToString: an empty text changes nothing, otherwise the shape starts from
    // the defaults and takes the pieces in order until one is not a number (the others keep the
    // defaults). Returns false when a piece did not read.
    bool FromString(const std::string& text);

    // Appends the elements "algorithm", "speed", "size_x", "size_y" and "offset" to the node.
    void WriteXml(TiXmlNode* node) const;
    // Reads those children of the node in document order, onto the current values. Reading stops
    // at a number that does not convert, and false is returned; fields read before it keep their
    // new values.
    bool ReadXml(const TiXmlNode* node);

private:
    TShapeAlgorithm mAlgorithm;
    float mSpeed;
    float mSizeX;
    float mSizeY;
    float mOffset;
};
