// The controller: a small modeless tool window of nine buttons that pan, zoom and centre the
// view and turn the selected object about Y, for users who prefer clicking to dragging.
#pragma once

#include <wx/dialog.h>

class wxBitmapButton;
class ZorvGLCanvas;

class ZorvControl : public wxDialog {
public:
    ZorvControl(wxFrame* parent, ZorvGLCanvas* canvas);

    void OnZoomMinus(wxCommandEvent& event);
    void OnUp(wxCommandEvent& event);
    void OnZoomPlus(wxCommandEvent& event);
    void OnLeft(wxCommandEvent& event);
    void OnCenter(wxCommandEvent& event);
    void OnRight(wxCommandEvent& event);
    void OnRotateYMinus(wxCommandEvent& event);
    void OnDown(wxCommandEvent& event);
    void OnRotateYPlus(wxCommandEvent& event);

private:
    // Sends the code to the canvas and repaints it, whether or not the code changed anything.
    void Send(int code);
    void ReturnFocus();

    ZorvGLCanvas* m_Canvas;  // not owned
    wxBitmapButton* m_Buttons[9];

    wxDECLARE_EVENT_TABLE();
};
