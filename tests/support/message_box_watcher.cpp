/*
 * Closes this process's message boxes from a background thread, so that a test calling MessageBoxA
 * is not stuck waiting for a user. The thread polls for a box, records its details if asked to,
 * counts it and closes it. Seen() copies the records under the mutex that the thread also takes to
 * add one.
 */
#include "message_box_watcher.h"

#include "message_box_reader.h"

#include <stdexcept>

namespace {

struct ChildSurvey {
    int visibleButtons = 0;
    bool errorIcon = false;
};

BOOL CALLBACK SurveyChild(HWND child, LPARAM surveyAddress)
{
    ChildSurvey& survey = *reinterpret_cast<ChildSurvey*>(surveyAddress);
    if (!IsWindowVisible(child)) return TRUE;
    char className[32];
    GetClassNameA(child, className, sizeof className);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(className, "Button") == 0) ++survey.visibleButtons;
    // SS_ICON is one value of the type bits, not a flag, so the other style bits are masked off
    // first. Comparing handles works because LoadIconA returns the same shared handle for a system
    // icon each time.
    if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
        const HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        // 32513 is IDI_ERROR, the icon MB_ICONERROR shows.
        survey.errorIcon = survey.errorIcon || icon == LoadIconA(nullptr, MAKEINTRESOURCEA(32513));
    }
    return TRUE;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(bool keepDetails) : keepDetails_(keepDetails)
{
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    if (thread_ == nullptr) throw std::runtime_error("watcher thread not started");
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    // The thread uses this object through its raw pointer, so the destructor must wait for it to
    // finish before the members go away.
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}

std::vector<SeenMessageBox> MessageBoxWatcher::Seen()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

DWORD WINAPI MessageBoxWatcher::Run(void* self)
{
    MessageBoxWatcher& watcher = *static_cast<MessageBoxWatcher*>(self);
    while (!watcher.stop_) {
        if (HWND box = FindOwnMessageBox()) watcher.Dismiss(box);
        else Sleep(5);
    }
    return 0;
}

void MessageBoxWatcher::Dismiss(HWND box)
{
    if (keepDetails_) {
        SeenMessageBox seen;
        seen.text = MessageBoxText(box);
        seen.caption = MessageBoxCaption(box);
        ChildSurvey survey;
        EnumChildWindows(box, SurveyChild, reinterpret_cast<LPARAM>(&survey));
        seen.visibleButtons = survey.visibleButtons;
        seen.errorIcon = survey.errorIcon;
        HWND ok = GetDlgItem(box, IDOK);
        seen.okButtonVisible = ok != nullptr && IsWindowVisible(ok);
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(std::move(seen));
    }
    // Recorded and counted before closing, so that a caller whose MessageBoxA has just returned
    // already finds its box in Seen(). The wait afterwards gives up after 400 rounds of 5 ms,
    // about 2 seconds.
    ++count_;
    CloseMessageBox(box);
    // The box goes away on its own thread; wait for that so it is not counted twice.
    for (int i = 0; i < 400 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(5);
}

std::string DefaultMessageBoxCaption()
{
    MessageBoxWatcher watcher;
    // A null caption makes the system use its own default title, which depends on its language, so
    // it is read from a real box.
    MessageBoxA(nullptr, "reference", nullptr, MB_ICONERROR);
    const std::vector<SeenMessageBox> seen = watcher.Seen();
    if (seen.empty()) throw std::runtime_error("reference message box not seen");
    return seen.front().caption;
}
