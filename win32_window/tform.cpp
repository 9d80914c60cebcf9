// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform.h"

#include "combo_completion.h"
#include "picture.h"

#include <string.h>

namespace {

// The application's main form: the first form created while there was none.
// Closing it ends the message loop.
TForm *theMainForm = nullptr;

// Widens byte by byte, so it suits ASCII names only.
std::wstring wideName(const char *name)
{
    return std::wstring(name, name + strlen(name));
}

// The size of a label: as wide as its text in its font, as high as the form
// says.
int textWidth(HWND control, HFONT font, const wchar_t *text)
{
    HDC dc = GetDC(control);
    // Text is measured in the font selected into the device context, so the label's font goes in
    // first and the old one back before release.
    HGDIOBJ old = SelectObject(dc, font);
    RECT box = {0, 0, 0, 0};
    // DT_CALCRECT only fills in the box and draws nothing. DT_NOPREFIX counts an & as an ordinary
    // character, matching the label's SS_NOPREFIX style.
    DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return box.right - box.left;
}

// Paints one entry of an owner-drawn combo box: background first, then the text over it, then the
// focus rectangle, all in system colours that depend on the selection.
void drawListEntry(const DRAWITEMSTRUCT &item)
{
    // An item number of -1 means that there is no entry to draw, as in an empty list.
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    LRESULT length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
    if (length > 0) {
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(&text[0]));
        // The box's font is selected for the text and the previous one restored below, as the
        // device context belongs to the caller.
        HGDIOBJ old = SelectObject(item.hDC, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
        SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkMode(item.hDC, TRANSPARENT);
        RECT box = item.rcItem;
        box.left += 2;
        DrawTextW(item.hDC, text.c_str(), static_cast<int>(length), &box,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(item.hDC, old);
    }
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

} // namespace

// Hides the window while the bindings still exist, so that OnHide runs, then destroys it. Fonts
// and picture are deleted only afterwards, because the controls use them until they are gone.
TForm::~TForm()
{
    if (Handle) {
        if (IsWindowVisible(Handle))
            hide();
        DestroyWindow(Handle);
    }
    for (const MadeFont &font : fonts_)
        DeleteObject(font.handle);
    if (picture_)
        DeleteObject(picture_);
    if (theMainForm == this)
        theMainForm = nullptr;
}

int TForm::scaled(int pixels) const
{
    // MulDiv rounds to the nearest pixel: 10 at 120 pixels per inch is 12.5 and becomes 13.
    return MulDiv(pixels, dpi_, 96);
}

// Returns a font shared by all controls that ask for the same one; the form owns it until its
// destructor, so callers must not delete it.
HFONT TForm::font(const FormFont &wanted)
{
    // A null family takes the form's whole font, its size and weight included.
    const FormFont &font = wanted.family ? wanted : form_->font;
    // Families are compared by pointer, so equal names stored at two addresses give two fonts.
    for (const MadeFont &made : fonts_)
        if (made.family == font.family && made.pointSize == font.pointSize && made.bold == font.bold)
            return made.handle;
    // The height in pixels of the point size: 8 pt is 11 pixels at 96 per inch.
    HFONT handle = CreateFontW(-MulDiv(font.pointSize, dpi_, 72), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.family);
    if (handle)
        fonts_.push_back({font.family, font.pointSize, font.bold, handle});
    return handle;
}

// Builds in a fixed order: window class, resolution, window, controls, bindings. The form data is
// kept by pointer and must outlive this object. On failure, what was already made stays for the
// destructor to remove.
bool TForm::createFrom(const FormDescription &form, const NamedHandler *handlers, size_t handlerCount,
                       std::wstring *error)
{
    form_ = &form;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = wideName(form.className);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // A class already registered under this name is used as it is; otherwise it is registered
    // here.
    if (!GetClassInfoExW(instance, className.c_str(), &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = className.c_str();
        if (!RegisterClassExW(&windowClass)) {
            *error = L"The window class cannot be registered.";
            return false;
        }
    }

    HDC screen = GetDC(nullptr);
    // Set before anything is measured, as scaled and font both depend on it.
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (form.borderIcons & formIconSystemMenu)
        style |= WS_SYSMENU;
    if (form.borderIcons & formIconMinimize)
        style |= WS_MINIMIZEBOX;
    if (form.borderIcons & formIconMaximize)
        style |= WS_MAXIMIZEBOX;
    if (!form.fixedFrame)
        style |= WS_THICKFRAME;
    // The form gives the client area; AdjustWindowRectEx adds the frame and caption for this
    // style, so the style must be complete by now.
    RECT frame = {0, 0, scaled(form.clientWidth), scaled(form.clientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // The last argument reaches windowProcedure with WM_NCCREATE, which ties the window to this
    // object.
    Handle = CreateWindowExW(0, className.c_str(), form.caption, style, scaled(form.left), scaled(form.top),
                             frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (!Handle) {
        *error = L"The window cannot be made.";
        return false;
    }
    if (!theMainForm)
        theMainForm = this;

    // A control's id is its index plus one: WM_MEASUREITEM finds the description again from it,
    // and 0 stays free to mean no default button.
    for (size_t i = 0; i < form.controlCount; i++)
        if (!createControl(form.controls[i], static_cast<int>(i) + 1, error))
            return false;

    // Bindings come after the controls because senders are looked up among them by name.
    for (size_t i = 0; i < form.bindingCount; i++) {
        const FormBinding &binding = form.bindings[i];
        FormHandler handler = nullptr;
        for (size_t h = 0; h < handlerCount; h++)
            if (strcmp(handlers[h].name, binding.handler) == 0)
                handler = handlers[h].handler;
        // A null sender stands for the form itself, here and in fire.
        HWND sender = strcmp(binding.sender, form.name) == 0 ? nullptr : control(binding.sender);
        const bool formEvent = !sender && (strcmp(binding.event, "OnShow") == 0 || strcmp(binding.event, "OnHide") == 0);
        const bool click = sender && strcmp(binding.event, "clicked") == 0;
        if (!handler || !(formEvent || click)) {
            *error = L"The form binds " + wideName(binding.handler) + L" to " + wideName(binding.sender) + L"." +
                     wideName(binding.event) + L", which this window does not have.";
            return false;
        }
        bindings_.push_back({sender, formEvent ? binding.event : "clicked", handler});
    }
    return true;
}

bool TForm::createControl(const FormControl &control, int id, std::wstring *error)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const wchar_t *className = L"Static";
    DWORD style = WS_CHILD | WS_VISIBLE;
    int height = scaled(control.height);
    switch (control.kind) {
    case controlLabel:
        style |= SS_LEFT | SS_NOPREFIX;
        break;
    case controlPicture:
        style |= SS_BITMAP;
        break;
    case controlButton:
        className = L"Button";
        style |= control.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (control.isDefault)
            defaultButton_ = id;
        break;
    case controlComboBox:
        className = L"ComboBox";
        // CBS_HASSTRINGS makes the owner-drawn box keep its texts, which drawing and completion
        // read back. The added height for 20 entries of 16 pixels is 8 * 16 + 2 = 130 at 96 pixels
        // per inch.
        style |= CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL;
        // Room for the list below the box: eight entries at most.
        height += scaled(control.itemHeight) * static_cast<int>(control.itemCount < 8 ? control.itemCount : 8) + 2;
        break;
    }
    if (control.tabOrder > 0)
        style |= WS_TABSTOP;
    // A combo box gets its text at the end, after its list has been filled.
    const wchar_t *text = control.kind == controlComboBox ? L"" : control.text;
    HWND handle = CreateWindowExW(0, className, text ? text : L"", style, scaled(control.left), scaled(control.top),
                                  scaled(control.width), height, Handle,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!handle) {
        *error = L"The control " + wideName(control.name) + L" cannot be made.";
        return false;
    }
    // Keeps a pointer into the form's own data, not to a copy.
    controls_.push_back({&control, handle});
    HFONT controlFont = font(control.font);
    if (control.kind != controlPicture)
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);

    // Only the width follows the text; an empty label keeps the width given by the form.
    if (control.kind == controlLabel && text && *text)
        SetWindowPos(handle, nullptr, 0, 0, textWidth(handle, controlFont, text), height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (control.kind == controlPicture) {
        picture_ = loadPicture(instance, control.picture);
        if (picture_)
            SendMessageW(handle, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
        // The box keeps its own size; the picture shows unscaled from its
        // top left corner.
        SetWindowPos(handle, nullptr, 0, 0, scaled(control.width), scaled(control.height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (control.kind == controlComboBox) {
        for (size_t i = 0; i < control.itemCount; i++)
            SendMessageW(handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(control.items[i]));
        // The box's edit field is sized so that the closed box is as high
        // as the form says.
        // (Systems differ in what the field's height counts: it is set
        // again by what is still missing.)
        LRESULT field = SendMessageW(handle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        // If the box should be 24 pixels high and is 26, missing is -2 and the field shrinks by 2.
        // Three tries at most, so a box that never fits cannot hold up the start.
        for (int attempt = 0; attempt < 3; attempt++) {
            RECT box;
            GetWindowRect(handle, &box);
            const int missing = scaled(control.height) - (box.bottom - box.top);
            if (missing == 0)
                break;
            field += missing;
            SendMessageW(handle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        }
        // Clearing the selection also clears the edit field, so it must come before the text is
        // set.
        SendMessageW(handle, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(handle, control.text ? control.text : L"");
        completeFromList(handle);
    }
    return true;
}

// Compares names exactly, case included; null when no control made so far has the name.
HWND TForm::control(const char *name) const
{
    for (const Control &control : controls_)
        if (strcmp(control.description->name, name) == 0)
            return control.handle;
    return nullptr;
}

void TForm::show(int command)
{
    // ShowWindow sends WM_SHOWWINDOW before it returns, so OnShow has run by the next line unless
    // the window starts minimised.
    ShowWindow(Handle, command);
    UpdateWindow(Handle);
}

void TForm::hide()
{
    // Runs OnHide through WM_SHOWWINDOW before returning; a window already hidden gets no such
    // message.
    ShowWindow(Handle, SW_HIDE);
}

// Runs each handler bound to this sender and event, in the order of the form's bindings; without a
// match nothing happens.
void TForm::fire(HWND sender, const char *event)
{
    for (const Binding &binding : bindings_)
        if (binding.sender == sender && strcmp(binding.event, event) == 0)
            binding.handler(*this);
}

void TForm::becameVisible()
{
    if (shown_)
        return;
    // Set before the handlers run: one that opens a message box lets further messages in, and
    // these must not fire OnShow again.
    shown_ = true;
    fire(nullptr, "OnShow");
}

void TForm::becameHidden()
{
    // A window hidden before its first restoring gets neither OnShow nor OnHide, which keeps the
    // two paired.
    showPending_ = false;
    if (!shown_)
        return;
    shown_ = false;
    fire(nullptr, "OnHide");
}

// Finds the object behind a window through its user data and passes the message to handle. The
// link is made at WM_NCCREATE and cut at WM_NCDESTROY; outside that span messages get the default
// treatment.
LRESULT CALLBACK TForm::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TForm *form = reinterpret_cast<TForm *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        form = static_cast<TForm *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        // Set already here because CreateWindowExW has not returned yet and handle needs it for
        // the messages sent meanwhile.
        form->Handle = window;
    }
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // Tells the destructor that the window is gone, so that it is not destroyed twice.
        form->Handle = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handle(message, wParam, lParam);
}

// A case that breaks goes on to the default procedure; one that returns has dealt with the message
// fully.
LRESULT TForm::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SHOWWINDOW:
        // Sent before the window is drawn. lParam is not 0 when an owner
        // window is minimised or restored: not a showing.
        if (lParam == 0) {
            if (!wParam)
                becameHidden();
            else if (IsIconic(Handle))
                showPending_ = true; // started minimised: shown when first restored
            else
                becameVisible();
        }
        break;
    case WM_SIZE:
        // Ordinary resizing also reports SIZE_RESTORED; only the pending flag marks the first
        // restoring after a minimised start.
        if (wParam == SIZE_RESTORED && showPending_) {
            showPending_ = false;
            becameVisible();
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // Only a focus inside this window is worth keeping.
            if (focus && IsChild(Handle, focus))
                savedFocus_ = focus;
        } else if (!IsIconic(Handle)) {
            // Back to the control that had the focus, or the first one in
            // tab order when none had it.
            HWND focus = savedFocus_ && IsWindow(savedFocus_) ? savedFocus_ : GetNextDlgTabItem(Handle, nullptr, FALSE);
            if (focus)
                SetFocus(focus);
        }
        // The default procedure would move the focus to the window itself and undo the choice
        // above.
        return 0;
    case WM_COMMAND:
        // lParam holds the control's handle; it is 0 for commands that come from no control.
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
            fire(reinterpret_cast<HWND>(lParam), "clicked");
            return 0;
        }
        break;
    case DM_GETDEFID:
        // The dialog keyboard handling asks this when Enter is pressed; a disabled default button
        // counts as none.
        if (defaultButton_ && IsWindowEnabled(GetDlgItem(Handle, defaultButton_)))
            return MAKELRESULT(defaultButton_, DC_HASDEFID);
        return 0;
    case WM_MEASUREITEM: {
        auto *item = reinterpret_cast<MEASUREITEMSTRUCT *>(lParam);
        // Arrives while createControl is still inside CreateWindowExW, before the control is in
        // controls_, so the height is read from the description: id 14 is controls[13].
        if (item->CtlType == ODT_COMBOBOX && item->CtlID >= 1 && item->CtlID <= form_->controlCount) {
            item->itemHeight = static_cast<UINT>(scaled(form_->controls[item->CtlID - 1].itemHeight));
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        auto *item = reinterpret_cast<DRAWITEMSTRUCT *>(lParam);
        if (item->CtlType == ODT_COMBOBOX) {
            drawListEntry(*item);
            return TRUE;
        }
        break;
    }
    case WM_CLOSE:
        // Closing the main form ends the message loop, and with it any loop
        // a message box runs inside it; the window goes when the loop ends.
        if (theMainForm == this) {
            PostQuitMessage(0);
            return 0;
        }
        // Any other form is only hidden, not destroyed, and can be shown again.
        hide();
        return 0;
    case WM_ENDSESSION:
        // The session ends and the process with it: hidden as when closed.
        if (wParam)
            hide();
        return 0;
    }
    return DefWindowProcW(Handle, message, wParam, lParam);
}

bool TForm::isFormMessage(MSG *message)
{
    // IsDialogMessageW provides Tab and Enter handling, and dispatches what it accepts itself, so
    // a message it took must not be dispatched again.
    return theMainForm && theMainForm->Handle && IsDialogMessageW(theMainForm->Handle, message);
}

int TForm::runMessageLoop()
{
    MSG message;
    BOOL got;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop.
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (isFormMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The code given to PostQuitMessage, or 1 after an error.
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}
