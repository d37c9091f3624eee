// The group box: a frame in the foreground colour with an optional title in a notch of its top edge, and a click callback.
#pragma once

#include <cstdint>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"

// The frame is a composed button frame recoloured with the foreground, drawn
// 4 pixels down so that the title (font "arial", 11 points) can cut a notch
// into its top edge. A disabled group hatches its title. A press on the group
// followed by a release anywhere clicks it; the callback runs only with both
// owner and function set.
class CAreaGroup : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CAreaGroup* group);

    static constexpr int32_t kFontSize = 11;
    // The frame starts this far below the group's top edge.
    static constexpr int32_t kFrameTop = 4;

    // 200 x 300 at (0, 0); neither constructor adds the group to the parent.
    explicit CAreaGroup(CArea* parent);
    CAreaGroup(CArea* parent, uint32_t width, uint32_t height);
    ~CAreaGroup() override;

    // With translate the phrase of the text, upper-cased; otherwise the text
    // as given. Invalidates when the title changed.
    void SetTitle(const std::string& text, bool translate);
    std::string GetTitle() const { return mTitle; }
    void SetTitleVisible(bool visible);
    bool IsTitleVisible() const { return mTitleVisible; }
    void SetOnClick(void* owner, TCallback callback);
    bool IsPressed() const { return mPressed; }
    // The recoloured frame as the last layout composed it.
    const CImage& GetFrameImage() const { return mFrame; }
    // Where the title and its notch go: (8, 0, text width + 2, line height + 2);
    // an empty rectangle for an empty title.
    CRect GetTitleRect();

    // The frame carries the colours: both lay the group out again.
    void SetForeground(const CColour8& colour) override;
    void SetBackground(const CColour8& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, TMouseButton button) override;
    void OnMouseUp(const CPoint& point) override;
    // (6, 14, width - 12, height - 19): inside the frame, below the title.
    CRect GetClientRect() const override;

private:
    void Construct();

    std::string mTitle;
    bool mTitleVisible = true;
    CImage mFrame;
    void* mClickOwner = nullptr;
    TCallback mClickCallback = nullptr;
    bool mPressed = false;
};
