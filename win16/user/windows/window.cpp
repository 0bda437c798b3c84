/*
 * Owns the windows by handle and keeps their stacking order in separate handle lists, one for the
 * top level and one per parent. Those lists must name only windows still in the map, because the
 * stacking code looks handles up without checking the result.
 */
#include "user/windows/window.h"

#include <algorithm>

namespace win16::user {
namespace {

void Erase(std::vector<HWND>& list, HWND hwnd) { std::erase(list, hwnd); }

}  // namespace

HWND WindowTable::Add(std::unique_ptr<Window> window, bool stacked) {
    const HWND hwnd = handles_.Allocate();
    if (hwnd == 0) return 0;
    window->handle = hwnd;
    window->serial = ++created_;
    Window& w = *window;
    if (w.update.Pending()) ++to_paint_;
    windows_.emplace(hwnd, std::move(window));
    // Comes after the emplace, since InsertAtTop finds the window through its handle.
    if (stacked) InsertAtTop(Siblings(w), hwnd);
    return hwnd;
}

void WindowTable::Remove(HWND hwnd) {
    const auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    // Unlinking needs the window's style, parent and handle, so it precedes the erase.
    Unlink(*it->second);
    if (it->second->update.Pending()) --to_paint_;
    windows_.erase(it);
    handles_.Free(hwnd);
}

void WindowTable::SetUpdate(Window& window, UpdateState state) {
    // Going from pending to not pending adds 0 - 1, which wraps in size_t and so lowers the count
    // by one.
    to_paint_ += static_cast<size_t>(state.Pending()) - static_cast<size_t>(window.update.Pending());
    window.update = state;
}

Window* WindowTable::Find(HWND hwnd) {
    const auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<HWND>& WindowTable::Siblings(const Window& window) {
    if (window.IsChild()) {
        if (Window* parent = Find(window.parent)) return parent->children;
    }
    return top_level_;
}

std::vector<HWND> WindowTable::OwnedBy(HWND owner) const {
    std::vector<HWND> owned;
    for (HWND hwnd : top_level_) {
        if (windows_.at(hwnd)->owner == owner) owned.push_back(hwnd);
    }
    return owned;
}

std::vector<HWND> WindowTable::All() const {
    std::vector<HWND> all;
    all.reserve(windows_.size());
    for (const auto& [hwnd, window] : windows_) all.push_back(hwnd);
    return all;
}

void WindowTable::Restack(HWND hwnd, HWND insert_after) {
    Window* window = Find(hwnd);
    if (window == nullptr) return;
    std::vector<HWND>& list = Siblings(*window);
    // Erasing before the search keeps the iterator valid, and a window told to go behind itself is
    // not found and goes to the top.
    Erase(list, hwnd);
    const auto after = std::find(list.begin(), list.end(), insert_after);
    if (insert_after == HWND_BOTTOM) {
        list.push_back(hwnd);
    } else if (insert_after != HWND_TOP && insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST &&
               after != list.end()) {
        list.insert(after + 1, hwnd);
    } else {
        InsertAtTop(list, hwnd);
    }
    if (!window->IsChild()) LiftOwned(hwnd);
}

void WindowTable::Unlink(Window& window) {
    Erase(Siblings(window), window.handle);
}

void WindowTable::InsertAtTop(std::vector<HWND>& list, HWND hwnd) {
    const bool topmost = Find(hwnd)->Topmost();
    auto position = list.begin();
    if (!topmost) {
        // An ordinary window lands just below the last topmost one, or at the end when all are
        // topmost.
        position = std::find_if(list.begin(), list.end(), [this](HWND other) { return !Find(other)->Topmost(); });
    }
    list.insert(position, hwnd);
}

void WindowTable::LiftOwned(HWND owner) {
    // OwnedBy returns a copy, so the list may change here. Inserting each window directly before
    // the owner keeps their order: with X and Y owned by A, the list A, X, Y becomes X, A, Y and
    // then X, Y, A.
    for (HWND owned : OwnedBy(owner)) {
        Erase(top_level_, owned);
        const auto position = std::find(top_level_.begin(), top_level_.end(), owner);
        top_level_.insert(position, owned);
        LiftOwned(owned);
    }
}

}  // namespace win16::user
