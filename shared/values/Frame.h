// Nine components between 0 and 1 that frame a light beam.
#pragma once

#include <string>

class CFrame
{
public:
    static constexpr unsigned kComponentCount = 9;

    CFrame();    // components 1 to 8 zero, component 9 one half

    float GetComponent1() const { return mComponents[0]; }
    float GetComponent2() const { return mComponents[1]; }
    float GetComponent3() const { return mComponents[2]; }
    float GetComponent4() const { return mComponents[3]; }
    float GetComponent5() const { return mComponents[4]; }
    float GetComponent6() const { return mComponents[5]; }
    float GetComponent7() const { return mComponents[6]; }
    float GetComponent8() const { return mComponents[7]; }
    float GetComponent9() const { return mComponents[8]; }
    // Each setter limits the value to 0 .. 1; not a number is stored as it is.
    void SetComponent1(float value) { Set(0, value); }
    void SetComponent2(float value) { Set(1, value); }
    void SetComponent3(float value) { Set(2, value); }
    void SetComponent4(float value) { Set(3, value); }
    void SetComponent5(float value) { Set(4, value); }
    void SetComponent6(float value) { Set(5, value); }
    void SetComponent7(float value) { Set(6, value); }
    void SetComponent8(float value) { Set(7, value); }
    void SetComponent9(float value) { Set(8, value); }

    // Component by component, each result limited to 0 .. 1.
    CFrame& operator*=(float factor);
    CFrame& operator+=(const CFrame& other);
    CFrame& operator-=(const CFrame& other);

    bool operator==(const CFrame& other) const;
    bool operator!=(const CFrame& other) const;
    float GetSum() const;
    // Order by the sum of the components.
    bool operator<(const CFrame& other) const;
    bool operator>(const CFrame& other) const;

    // The nine components, nine significant digits each, separated by single blanks.
    std::string ToString() const;
    // Reads up to nine numbers separated by white space, as they are; components the text does
    // not reach keep their values.
    void FromString(const std::string& text);

private:
    void Set(unsigned index, float value);

    float mComponents[kComponentCount];
};
