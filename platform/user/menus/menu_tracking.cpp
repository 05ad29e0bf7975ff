/*
 * Runs a menu as a modal loop. trackMenu picks the bar or the system menu and an entry, and a
 * MenuTracker on the stack captures the mouse and passes messages through filter until end is
 * called. Mouse points become Spots and keys become moves, and both lead to the same steps of
 * selecting, opening and choosing over popups_, a stack whose index is the popup's level. A choice
 * is recorded during the loop and posted to the owner once the popups are closed. The active
 * tracker is reachable through activeTracker, which keeps a second one from starting and lets
 * selectedBarItem answer.
 */
#include "user/menus/menu_tracking.h"

#include "user/input/modal_loop.h"
#include "user/menus/menu_bar.h"
#include "user/menus/menu_popup.h"
#include "user/menus/menu_system.h"
#include "user/menus/menu_table.h"
#include "user/menus/menu_text.h"
#include "user/windows/coordinates.h"
#include "user/windows/message_queue.h"
#include "user/windows/nonclient_layout.h"
#include "user/windows/window_tree.h"

#include <optional>
#include <vector>

namespace {

// How the first entry starts: only shown selected, or with its popup open, perhaps with the
// popup's first item selected too.
enum class Opening { Highlight, Drop, DropSelectingFirst };

// Where the mouse is: on the bar (level -1, position the entry) or on an open popup (its
// level); position -1 is on no item (a separator, a border, the empty part of the bar).
struct Spot {
    int level;
    int position;
};

// What the user picked, held until the loop is over; system decides between WM_SYSCOMMAND and
// WM_COMMAND.
struct Choice {
    WORD id;
    bool system;
};

// A second press on the system menu box this soon after the one that opened it is a double
// click, which closes the window.
constexpr DWORD doubleClickTime = 500;

// Buttons and wheel turns the menu has no use for count too, so onMouse swallows them and they
// reach no window.
bool isMouseMessage(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) || message == WM_MOUSEWHEEL;
}

// Grayed items count as selectable; only separators are passed over. -1 for a stale handle or a
// menu with nothing else in it.
int firstSelectable(HMENU menu) {
    const Menu* record = findMenu(menu);
    if (record == nullptr) return -1;
    for (std::size_t i = 0; i < record->items.size(); ++i) {
        if (!record->items[i].isSeparator()) return static_cast<int>(i);
    }
    return -1;
}

// The first match wins, grayed or not, so a later item with the same letter is not reached by it.
int itemWithMnemonic(HMENU menu, int character) {
    const Menu* record = findMenu(menu);
    if (record == nullptr) return -1;
    for (std::size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& item = record->items[i];
        if (!item.isSeparator() && hasMnemonic(parseMenuLabel(item.text), character)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The menu bar of a window, or (system) its system menu alone, being worked in. The bar's
// entries are the bar's items; the system menu has one entry, its box. Popups open from the
// selected entry and from popup items, one level each.
class MenuTracker {
  public:
    MenuTracker(HWND owner, bool system);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Tells the owner the menu opens, starts at that entry, and runs until the user is done.
    void track(int entry, Opening opening);
    // The press that opened the menu, at that time.
    void openedByPressAt(DWORD time) { pressTime_ = time; }

    HWND owner() const { return owner_; }
    bool tracksBar() const { return !system_; }
    int selectedEntry() const { return selectedEntry_; }

  private:
    // The entries.
    HMENU topMenu() const { return system_ ? systemMenuOf(owner_) : GetMenu(owner_); }
    int entryCount() const;
    RECT entryOnScreen(int entry) const;
    const MenuItem* barItem(int entry) const;
    HMENU entryPopup(int entry) const;
    std::optional<Spot> spotAt(POINT point) const;

    // The open popups.
    const MenuItem* itemOf(std::size_t level, int position) const;
    int selectionOf(std::size_t level) const { return popupSelection(popups_[level]); }
    void notifySelection(HMENU menu, int position);

    void selectEntry(int entry);
    void openEntry(bool selectFirst);
    void switchToEntry(int entry, bool selectFirst);
    void openSubmenu(bool selectFirst);
    void closeFrom(std::size_t level);
    void select(std::size_t level, int position);
    void choose(WORD id);
    void chooseIfPossible(const MenuItem* item);
    void end();

    bool filter(MSG& msg);
    void noteIdle();
    void onMouse(const MSG& msg);
    void mouseMoved(const std::optional<Spot>& spot, bool buttonDown);
    void pointAtItem(std::size_t level, int position);
    void pressed(const std::optional<Spot>& spot, DWORD time);
    void released(const std::optional<Spot>& spot);
    void onKeyDown(const MSG& msg);
    void onKeyUp(const MSG& msg);
    void onCharacter(int character);
    void moveAlongBar(int step);
    void moveInPopup(int step);
    void escape();
    void enter();

    HWND owner_;
    bool system_;
    // Who had the mouse before the constructor took it; the destructor gives it back.
    HWND previousCapture_;
    ModalLoop loop_;
    int selectedEntry_ = -1;
    std::vector<HWND> popups_; // the first dropped from the entry, each next from the one before
    std::optional<Choice> choice_;
    // Set by end, also before the loop has started: track then skips the loop, and filter sends no
    // further idle notice.
    bool done_ = false;
    // The latest input came from the mouse, which adds MF_MOUSESELECT to the selection notices.
    bool byMouse_ = false;
    bool exitKeyDown_ = false; // Alt or F10 went down in the menu, and ends it when released
    // Set for a system menu opened by the mouse; while it is empty no press counts as a double
    // click.
    std::optional<DWORD> pressTime_;
};

MenuTracker*& activeTracker() {
    static MenuTracker* tracker = nullptr;
    return tracker;
}

MenuTracker::MenuTracker(HWND owner, bool system)
    : owner_(owner), system_(system), previousCapture_(SetCapture(owner)),
      loop_(std::nullopt, 0, false, 0) {
    // Registered until the destructor runs. There is room for one tracker, so trackMenu tests this
    // pointer before it makes another.
    activeTracker() = this;
}

MenuTracker::~MenuTracker() {
    closeFrom(0);
    selectEntry(-1);
    activeTracker() = nullptr;
    // The earlier capture window may have been destroyed while the menu was up, or there was none;
    // the capture is then released.
    if (IsWindow(previousCapture_))
        SetCapture(previousCapture_);
    else
        ReleaseCapture();
}

void MenuTracker::track(int entry, Opening opening) {
    const HMENU menu = topMenu();
    // Done before WM_INITMENU, so that the owner's handler has the last word on what is grayed.
    if (system_) updateSystemMenuStates(owner_, menu);
    SendMessage(owner_, WM_INITMENU, menu, 0);
    // The owner's handler may have destroyed the window or removed entries, so both are tested
    // before anything is selected.
    if (!IsWindow(owner_) || entry >= entryCount()) return;
    selectEntry(entry);
    // A bar item without a popup, reached by its key, is chosen at once and the loop never runs.
    // If it is grayed nothing is chosen, and the loop starts with the item selected.
    if (opening == Opening::DropSelectingFirst && entryPopup(entry) == 0) {
        chooseIfPossible(barItem(entry));
    } else if (opening != Opening::Highlight) {
        openEntry(opening == Opening::DropSelectingFirst);
    }
    if (!done_) {
        noteIdle();
        loop_.run([this](MSG& msg) { return filter(msg); });
    }
    closeFrom(0);
    selectEntry(-1);
    // Flags of 0xFFFF with menu 0 tell the owner that the menu has closed.
    SendMessage(owner_, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    // Posted, not sent: the handler runs after this tracker is gone. Were it sent, a menu the
    // handler asked for would be refused, as this tracker is still registered.
    if (choice_) PostMessage(owner_, choice_->system ? WM_SYSCOMMAND : WM_COMMAND, choice_->id, 0);
}

// --- The entries ---------------------------------------------------------------------------------

int MenuTracker::entryCount() const {
    if (system_) return systemMenuAnchor(owner_) ? 1 : 0;
    return static_cast<int>(menuBarCellsOnScreen(owner_).size());
}

// An entry that does not exist gives an empty rectangle, which contains no point.
RECT MenuTracker::entryOnScreen(int entry) const {
    if (system_) return systemMenuAnchor(owner_).value_or(RECT{});
    const std::vector<RECT> cells = menuBarCellsOnScreen(owner_);
    return entry >= 0 && entry < static_cast<int>(cells.size()) ? cells[entry] : RECT{};
}

const MenuItem* MenuTracker::barItem(int entry) const {
    const Menu* bar = system_ ? nullptr : findMenu(GetMenu(owner_));
    if (bar == nullptr || entry < 0 || entry >= static_cast<int>(bar->items.size())) return nullptr;
    return &bar->items[static_cast<std::size_t>(entry)];
}

HMENU MenuTracker::entryPopup(int entry) const {
    if (system_) return systemMenuOf(owner_);
    const MenuItem* item = barItem(entry);
    return item != nullptr && item->isPopup() ? item->popup : 0;
}

std::optional<Spot> MenuTracker::spotAt(POINT point) const {
    // Deepest popup first, since a submenu may lie over its parent. The entries come next, then
    // the empty part of the bar; nullopt is left for points outside the menu, where a press or a
    // release ends it.
    for (std::size_t level = popups_.size(); level-- > 0;) {
        RECT popup;
        GetWindowRect(popups_[level], &popup);
        if (PtInRect(&popup, point)) {
            return Spot{static_cast<int>(level), popupItemAt(popups_[level], point)};
        }
    }
    for (int entry = 0; entry < entryCount(); ++entry) {
        const RECT cell = entryOnScreen(entry);
        if (PtInRect(&cell, point)) return Spot{-1, entry};
    }
    const Window* window = findWindow(owner_);
    if (system_ || window == nullptr) return std::nullopt;
    const RECT bar = offsetRect(nonClientLayout(*window).menuBar, windowOrigin(*window));
    if (PtInRect(&bar, point)) return Spot{-1, -1};
    return std::nullopt;
}

// --- Selection, popups and the choice ------------------------------------------------------------

const MenuItem* MenuTracker::itemOf(std::size_t level, int position) const {
    const Menu* menu = findMenu(popupMenuOf(popups_[level]));
    if (menu == nullptr || position < 0 || position >= static_cast<int>(menu->items.size())) {
        return nullptr;
    }
    return &menu->items[static_cast<std::size_t>(position)];
}

void MenuTracker::notifySelection(HMENU menu, int position) {
    const Menu* record = findMenu(menu);
    // Clearing a selection (position -1) ends here: the owner gets no notice of it.
    if (record == nullptr || position < 0 || position >= static_cast<int>(record->items.size())) {
        return;
    }
    const MenuItem& item = record->items[static_cast<std::size_t>(position)];
    UINT flags = item.flags | MF_HILITE;
    if (system_) flags |= MF_SYSMENU;
    if (byMouse_) flags |= MF_MOUSESELECT;
    // A popup item is reported by its popup's handle, a command by its id. The menu's handle fits
    // the high word because handles are 16-bit.
    SendMessage(owner_, WM_MENUSELECT, item.isPopup() ? item.popup : item.id,
                MAKELONG(static_cast<WORD>(flags), menu));
}

void MenuTracker::selectEntry(int entry) {
    // The same entry again is no change, so the owner is not told twice and the destructor may
    // repeat what track has done.
    if (entry == selectedEntry_) return;
    selectedEntry_ = entry;
    if (system_) return;
    // selectedEntry_ is already set here, so selectedBarItem gives the new entry to whoever asks
    // during the repaint or the notice. The system menu's single entry needs neither.
    if (Window* window = findWindow(owner_)) window->frameInvalid = true;
    notifySelection(GetMenu(owner_), entry);
}

void MenuTracker::openEntry(bool selectFirst) {
    const HMENU popup = entryPopup(selectedEntry_);
    if (popup == 0) return;
    const WORD position = static_cast<WORD>(system_ ? 0 : selectedEntry_);
    // Sent before the popup's window is made, so that items the owner adds or grays now are there
    // when it opens.
    SendMessage(owner_, WM_INITMENUPOPUP, popup, MAKELONG(position, system_ ? TRUE : FALSE));
    const HWND window = openPopupMenu(popup, owner_, entryOnScreen(selectedEntry_), false);
    if (window == 0) return;
    popups_.push_back(window);
    // Only after the push, because select finds the popup by its level in popups_.
    if (selectFirst) select(0, firstSelectable(popup));
}

void MenuTracker::switchToEntry(int entry, bool selectFirst) {
    // The old popups go first: the new entry's popup has to become level 0.
    closeFrom(0);
    selectEntry(entry);
    openEntry(selectFirst);
}

void MenuTracker::openSubmenu(bool selectFirst) {
    // At least one popup must be open, or the subtraction would wrap round.
    const std::size_t level = popups_.size() - 1;
    const int position = selectionOf(level);
    const MenuItem* item = itemOf(level, position);
    if (item == nullptr || !item->isPopup()) return;
    // Copied out before the message is sent: the owner may change the parent menu in its handler,
    // and item would then dangle.
    const HMENU popup = item->popup;
    SendMessage(owner_, WM_INITMENUPOPUP, popup,
                MAKELONG(static_cast<WORD>(position), system_ ? TRUE : FALSE));
    // Beside the parent's border, its first item level with the item it opens from.
    RECT anchor = popupItemOnScreen(popups_[level], position);
    const int border = GetSystemMetrics(SM_CXBORDER);
    InflateRect(&anchor, border, border);
    const HWND window = openPopupMenu(popup, owner_, anchor, true);
    if (window == 0) return;
    popups_.push_back(window);
    if (selectFirst) select(popups_.size() - 1, firstSelectable(popup));
}

// level is the number of popups that stay: closeFrom(0) closes them all, closeFrom(level + 1)
// keeps the popup at level. The deepest goes first, so no submenu outlives its parent.
void MenuTracker::closeFrom(std::size_t level) {
    while (popups_.size() > level) {
        closePopupMenu(popups_.back());
        popups_.pop_back();
    }
}

void MenuTracker::select(std::size_t level, int position) {
    // Selecting the same item again sends no second WM_MENUSELECT.
    if (position == selectionOf(level)) return;
    selectPopupItem(popups_[level], position);
    notifySelection(popupMenuOf(popups_[level]), position);
}

void MenuTracker::choose(WORD id) {
    choice_ = Choice{id, system_};
    end();
}

void MenuTracker::chooseIfPossible(const MenuItem* item) {
    // A null, grayed, disabled, separator or popup item is ignored, and the menu stays up unless
    // the caller ends it.
    if (item != nullptr && item->isChoosable()) choose(item->id);
}

void MenuTracker::end() {
    done_ = true;
    loop_.end(0);
}

// --- Input
// ------------------------------------------------------------------------------------------

// Every message passes here: the menu's input is taken, the rest is dispatched as usual.
bool MenuTracker::filter(MSG& msg) {
    if (isMouseMessage(msg.message)) {
        onMouse(msg);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        onKeyDown(msg);
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        onKeyUp(msg);
    } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        onCharacter(msg.wParam);
    } else {
        DispatchMessage(&msg);
    }
    // A handler run above may have destroyed the owner, and without it there is nobody to work
    // for.
    if (!IsWindow(owner_)) end();
    if (!done_) noteIdle();
    return true;
}

// The owner hears when the menu waits for the user, as a dialog's owner does.
void MenuTracker::noteIdle() {
    // With more messages waiting the menu is not idle, so a burst of mouse moves gives one notice
    // at its end.
    if (messageWaiting()) return;
    SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, popups_.empty() ? 0 : popups_.back());
}

void MenuTracker::onMouse(const MSG& msg) {
    byMouse_ = true;
    // pt is in screen coordinates for client and non-client messages alike, so one test serves
    // both.
    const std::optional<Spot> spot = spotAt(msg.pt);
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        // GetKeyState is negative while the button is held.
        mouseMoved(spot, GetKeyState(VK_LBUTTON) < 0);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        pressed(spot, msg.time);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        released(spot);
        break;
    default:
        break;
    }
}

void MenuTracker::mouseMoved(const std::optional<Spot>& spot, bool buttonDown) {
    if (!spot) {
        // Off the menu, the deepest popup loses its selection; its parents keep theirs, which mark
        // the way to it.
        if (!popups_.empty()) select(popups_.size() - 1, -1);
        return;
    }
    if (spot->level >= 0) {
        pointAtItem(static_cast<std::size_t>(spot->level), spot->position);
        return;
    }
    // Along the bar, the open popup follows the mouse.
    const bool open = !popups_.empty();
    // With no popup open, moving over the bar does nothing unless the button is held.
    if (spot->position < 0 || (!open && !buttonDown)) return;
    if (spot->position != selectedEntry_ || !open) switchToEntry(spot->position, false);
}

void MenuTracker::pointAtItem(std::size_t level, int position) {
    if (position < 0) {
        // A parent popup keeps the item its open submenu belongs to.
        if (level + 1 == popups_.size()) select(level, -1);
        return;
    }
    if (position == selectionOf(level)) return; // its submenu, if any, stays open
    // With levels 0 to 2 open, pointing at another item of level 0 closes 2 and then 1. That comes
    // before select, so no submenu stands beside an item it does not belong to.
    closeFrom(level + 1);
    select(level, position);
    const MenuItem* item = itemOf(level, position);
    if (item != nullptr && item->isPopup()) openSubmenu(false);
}

void MenuTracker::pressed(const std::optional<Spot>& spot, DWORD time) {
    if (!spot) {
        end(); // a click elsewhere closes the menu, and goes no further
        return;
    }
    // Unsigned subtraction holds when the clock wraps: presses at 0xFFFFFFF0 and 0x10 are 32 ms
    // apart.
    const bool doubleClick = pressTime_ && time - *pressTime_ <= doubleClickTime;
    if (spot->level >= 0) {
        pointAtItem(static_cast<std::size_t>(spot->level), spot->position);
    } else if (system_ && doubleClick) {
        // Tested ahead of the click on the open entry, which would merely close the menu. The
        // command goes through the menu's own item, so a grayed or removed Close closes nothing,
        // though the menu still ends.
        const std::optional<MenuPlace> close = findMenuItem(topMenu(), SC_CLOSE, MF_BYCOMMAND);
        if (close) chooseIfPossible(&itemAt(*close));
        end();
    } else if (spot->position == selectedEntry_ && !popups_.empty()) {
        end(); // a click on the open entry closes it
    } else if (spot->position >= 0) {
        switchToEntry(spot->position, false);
    }
}

void MenuTracker::released(const std::optional<Spot>& spot) {
    if (!spot) {
        end();
    } else if (spot->level >= 0) {
        // A release on a separator, a grayed item or a popup item chooses nothing and leaves the
        // menu open.
        chooseIfPossible(itemOf(static_cast<std::size_t>(spot->level), spot->position));
    } else if (spot->position == selectedEntry_ && entryPopup(selectedEntry_) == 0) {
        // An entry with a popup ignores the release, so the popup stays after a plain click and
        // also serves press, drag and release.
        chooseIfPossible(barItem(selectedEntry_));
    }
}

void MenuTracker::onKeyDown(const MSG& msg) {
    byMouse_ = false;
    switch (msg.wParam) {
    case VK_MENU:
    case VK_F10:
        exitKeyDown_ = true;
        break;
    case VK_ESCAPE:
        escape();
        break;
    case VK_LEFT:
        // Left closes one submenu; from the first popup it goes to the entry before.
        if (popups_.size() > 1)
            closeFrom(popups_.size() - 1);
        else
            moveAlongBar(-1);
        break;
    case VK_RIGHT: {
        // Without a submenu to open, Right goes on to the next entry, even from a nested popup.
        const MenuItem* item =
            popups_.empty() ? nullptr : itemOf(popups_.size() - 1, selectionOf(popups_.size() - 1));
        if (item != nullptr && item->isPopup())
            openSubmenu(true);
        else
            moveAlongBar(1);
        break;
    }
    case VK_UP:
    case VK_DOWN:
        // On a bar with nothing open, Up and Down alike open the selected entry's popup at its
        // first item.
        if (!popups_.empty())
            moveInPopup(msg.wParam == VK_DOWN ? 1 : -1);
        else
            openEntry(true);
        break;
    case VK_RETURN:
        enter();
        break;
    default:
        // A letter comes back as a character: a mnemonic.
        TranslateMessage(&msg);
        break;
    }
}

void MenuTracker::onKeyUp(const MSG& msg) {
    // The release of the very Alt press that opened the menu finds exitKeyDown_ false and does not
    // end it.
    if ((msg.wParam == VK_MENU || msg.wParam == VK_F10) && exitKeyDown_) end();
}

void MenuTracker::onCharacter(int character) {
    byMouse_ = false;
    if (popups_.empty()) {
        // The system menu's box has no mnemonic, so with its popup closed a character just beeps.
        const int entry = system_ ? -1 : itemWithMnemonic(GetMenu(owner_), character);
        if (entry < 0) {
            MessageBeep(0);
        } else if (entryPopup(entry) == 0) {
            // Selected first, so the owner hears WM_MENUSELECT before the command.
            selectEntry(entry);
            chooseIfPossible(barItem(entry));
        } else {
            switchToEntry(entry, true);
        }
        return;
    }
    // Only the deepest popup is searched, not the ones it opened from.
    const std::size_t level = popups_.size() - 1;
    const int position = itemWithMnemonic(popupMenuOf(popups_[level]), character);
    if (position < 0) {
        MessageBeep(0);
        return;
    }
    select(level, position);
    const MenuItem* item = itemOf(level, position);
    if (item != nullptr && item->isPopup())
        openSubmenu(true);
    else
        chooseIfPossible(item);
}

// To the next entry of the bar, with its popup open when one was.
void MenuTracker::moveAlongBar(int step) {
    const int count = entryCount();
    if (system_ || count == 0) return;
    const bool wasOpen = !popups_.empty();
    // Adding count mends the negative remainder: from entry 0 of 3, a step of -1 gives -1, then 2,
    // the last entry.
    const int entry = ((selectedEntry_ + step) % count + count) % count;
    closeFrom(0);
    selectEntry(entry);
    // An entry without a popup is merely selected, and the next move then finds nothing open.
    if (wasOpen) openEntry(true);
}

// Up or down the deepest popup, round its ends, over the separators.
void MenuTracker::moveInPopup(int step) {
    const std::size_t level = popups_.size() - 1;
    const Menu* menu = findMenu(popupMenuOf(popups_[level]));
    if (menu == nullptr || menu->items.empty()) return;
    const int count = static_cast<int>(menu->items.size());
    const int selection = selectionOf(level);
    // With nothing selected the start lies just outside the list: in a menu of 5, down goes from
    // -1 to 0 and up from 5 to 4.
    int position = selection >= 0 ? selection : (step > 0 ? -1 : count);
    // The bound stops the walk in a menu made of separators alone. Grayed items are stopped at,
    // not skipped.
    for (int tried = 0; tried < count; ++tried) {
        position = ((position + step) % count + count) % count;
        if (!menu->items[static_cast<std::size_t>(position)].isSeparator()) break;
    }
    select(level, position);
}

// Closes the deepest popup; with none open, or the system menu's closed, the menu ends.
void MenuTracker::escape() {
    if (popups_.empty()) {
        end();
        return;
    }
    // On a bar the entry stays selected after its last popup closes, so it takes one more Escape
    // to leave.
    closeFrom(popups_.size() - 1);
    if (system_ && popups_.empty()) end();
}

void MenuTracker::enter() {
    if (popups_.empty()) {
        if (entryPopup(selectedEntry_) == 0)
            chooseIfPossible(barItem(selectedEntry_));
        else
            openEntry(true);
        return;
    }
    const std::size_t level = popups_.size() - 1;
    // With no item selected this is null, and Enter leaves the menu as it is.
    const MenuItem* item = itemOf(level, selectionOf(level));
    if (item != nullptr && item->isPopup())
        openSubmenu(true);
    else
        chooseIfPossible(item);
}

// --- Starting
// -----------------------------------------------------------------------------------------

int entryUnder(const std::vector<RECT>& cells, POINT point) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (PtInRect(&cells[i], point)) return static_cast<int>(i);
    }
    return -1;
}

void trackWithMouse(HWND hwnd, POINT point) {
    const int entry = entryUnder(menuBarCellsOnScreen(hwnd), point);
    if (entry >= 0) {
        // The temporary lives until track returns, and its destructor then gives the mouse capture
        // back.
        MenuTracker(hwnd, false).track(entry, Opening::Drop);
        return;
    }
    const std::optional<RECT> box = systemMenuAnchor(hwnd);
    if (box && PtInRect(&*box, point) && systemMenuOf(hwnd) != 0) {
        MenuTracker tracker(hwnd, true);
        // The same clock as msg.time, with which pressed compares it.
        tracker.openedByPressAt(GetMessageTime());
        tracker.track(0, Opening::Drop);
    }
}

// A maximized MDI child's system menu is the first item of its frame's bar, shown as the
// child's system menu box: the keys open it there, as a click on it does.
bool systemMenuIsInFramesBar(HWND hwnd) {
    if (!IsZoomed(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) == 0) return false;
    const Menu* bar = findMenu(GetMenu(topLevelOf(hwnd)));
    // Being a maximized child does not prove that the frame shows the box, so the first item's
    // picture decides.
    return bar != nullptr && !bar->items.empty() &&
           bar->items.front().picture == MenuPicture::SystemMenuBox;
}

void trackWithKeys(HWND hwnd, int character) {
    if (character == '-' && systemMenuIsInFramesBar(hwnd)) {
        // The frame is the owner here: it gets the notices, and a chosen command reaches it as
        // WM_COMMAND.
        MenuTracker(topLevelOf(hwnd), false).track(0, Opening::DropSelectingFirst);
        return;
    }
    const bool hasBar = !menuBarCellsOnScreen(hwnd).empty();
    const bool hasSystemMenu = systemMenuAnchor(hwnd).has_value() && systemMenuOf(hwnd) != 0;
    // Alt alone (0) means the bar where there is one and the system menu otherwise; ' ' and '-'
    // mean the system menu in either case. A window with neither ignores Alt in silence but beeps
    // at the other two.
    const bool asksSystemMenu = character == ' ' || character == '-' || (character == 0 && !hasBar);
    if (asksSystemMenu) {
        if (hasSystemMenu)
            MenuTracker(hwnd, true).track(0, Opening::DropSelectingFirst);
        else if (character != 0)
            MessageBeep(0);
        return;
    }
    if (character == 0) {
        MenuTracker(hwnd, false).track(0, Opening::Highlight);
        return;
    }
    const int entry = hasBar ? itemWithMnemonic(GetMenu(hwnd), character) : -1;
    if (entry < 0)
        MessageBeep(0);
    else
        MenuTracker(hwnd, false).track(entry, Opening::DropSelectingFirst);
}

} // namespace

void trackMenu(HWND hwnd, WPARAM command, LPARAM lParam) {
    // A request made by a handler while a menu is up is dropped.
    if (activeTracker() != nullptr || !IsWindow(hwnd)) return;
    if (command == SC_MOUSEMENU) {
        // The halves are signed, as a screen point may lie left of or above the origin: a low word
        // of 0xFFF6 is x = -10.
        trackWithMouse(hwnd, {static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                              static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
    } else {
        // The low byte alone keeps the character from 0 to 255, never negative, as hasMnemonic
        // expects.
        trackWithKeys(hwnd, static_cast<int>(lParam & 0xFF));
    }
}

int selectedBarItem(HWND hwnd) {
    const MenuTracker* tracker = activeTracker();
    // While the window's system menu is tracked its bar shows no selection, hence the test of
    // tracksBar.
    if (tracker == nullptr || tracker->owner() != hwnd || !tracker->tracksBar()) return -1;
    return tracker->selectedEntry();
}
