/*
 * Keeps a copy of a pixel layer together with undo and redo stacks of encoded differences.
 * commit() compares new pixels with the copy and stores the code that leads back; undo() and
 * redo() share flip(), which applies a step and pushes its reverse on the other stack. The codes
 * are relative, so a step fits only the exact picture it was made against, and steps must be taken
 * from the back of a stack. push() keeps the memory under the budget by dropping steps.
 */
#include "Classes/GUI/Game/BoardHistory.h"

#include <algorithm>
#include <utility>

namespace {

// Three equal pixels or more are worth a run (one value for all of them).
constexpr size_t kMinRun = 3;

// Offset of pixel (x, y) in a buffer `width` pixels wide.
std::ptrdiff_t offset(int x, int y, int width) { return static_cast<std::ptrdiff_t>(y) * width + x; }

}  // namespace

// An empty rectangle is ignored rather than stretching the box to its corner. {0,0,2,2} with
// {5,5,1,1} gives {0,0,6,6}.
PixelRect PixelRect::united(const PixelRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    int x0 = std::min(x, other.x), y0 = std::min(y, other.y);
    int x1 = std::max(x + width, other.x + other.width), y1 = std::max(y + height, other.y + other.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// {-2,0,5,4} within {0,0,10,10} gives {0,0,3,4}. Rectangles that merely touch along an edge share
// no pixel and give the default rectangle.
PixelRect PixelRect::clipped(const PixelRect& bounds) const {
    int x0 = std::max(x, bounds.x), y0 = std::max(y, bounds.y);
    int x1 = std::min(x + width, bounds.x + bounds.width),
        y1 = std::min(y + height, bounds.y + bounds.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

BoardHistory::BoardHistory(int width, int height, size_t budget)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), budget_(budget) {
    const size_t copy = static_cast<size_t>(width_) * static_cast<size_t>(height_) * sizeof(uint32_t);
    // The layer copy has to be smaller than the budget: 100 by 100 pixels take 40000 bytes, so a
    // budget of 40000 leaves the history off, and commit() then returns false.
    enabled_ = width_ > 0 && height_ > 0 && copy < budget_;
    if (enabled_) layer_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

// The code is a list of groups, each: the number of pixels left as they are,
// then (count << 1 | run) and either one value for `count` pixels (a run) or
// `count` values.
std::vector<uint32_t> BoardHistory::encode(const std::vector<uint32_t>& from,
                                           const std::vector<uint32_t>& to) {
    std::vector<uint32_t> code;
    const size_t n = std::min(from.size(), to.size());
    auto changed = [&](size_t i) { return i < n && from[i] != to[i]; };
    auto runLength = [&](size_t i) {
        size_t j = i;
        while (changed(j) && to[j] == to[i]) ++j;
        return j - i;
    };
    // From {1,1,1,1,1} to {1,9,9,9,1} the code is {1,7,9}: skip one, header 3 << 1 | 1, value 9.
    // Unchanged pixels at the end are not written, so equal pictures give an empty code, which
    // commit() relies on.
    size_t i = 0, same = 0;
    while (i < n) {
        if (!changed(i)) {
            ++same;
            ++i;
            continue;
        }
        code.push_back(static_cast<uint32_t>(same));
        same = 0;
        if (size_t run = runLength(i); run >= kMinRun) {
            code.push_back(static_cast<uint32_t>(run << 1 | 1));
            code.push_back(to[i]);
            i += run;
            continue;
        }
        // Collects changed pixels until one is unchanged or starts a run worth its own group. The
        // run at i is already known to be too short, so end moves at least one pixel on. Changed
        // values 4,5,6,6,6 give {0,4,4,5,0,7,6}.
        size_t end = i;
        while (changed(end) && runLength(end) < kMinRun) ++end;
        code.push_back(static_cast<uint32_t>((end - i) << 1));
        code.insert(code.end(), to.begin() + static_cast<std::ptrdiff_t>(i),
                    to.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    code.shrink_to_fit();
    return code;
}

// Works in place: `pixels` must come in holding the picture the code starts from, because skipped
// pixels keep their values.
void BoardHistory::decode(const std::vector<uint32_t>& code, std::vector<uint32_t>& pixels) {
    size_t at = 0, c = 0;
    while (c + 1 < code.size()) {
        at += code[c];
        const uint32_t header = code[c + 1];
        const size_t count = header >> 1;
        c += 2;
        if (at + count > pixels.size()) return;  // cannot happen for a code made by encode()
        if (header & 1) {
            if (c >= code.size()) return;
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), count, code[c]);
            c += 1;
        } else {
            if (c + count > code.size()) return;
            std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(c), count,
                        pixels.begin() + static_cast<std::ptrdiff_t>(at));
            c += count;
        }
        at += count;
    }
}

// Does no bounds check; commit() admits only rectangles inside the layer, and the steps carry
// those on to flip().
std::vector<uint32_t> BoardHistory::read(const PixelRect& rect) const {
    std::vector<uint32_t> pixels(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height));
    for (int row = 0; row < rect.height; ++row)
        std::copy_n(layer_.begin() + offset(rect.x, rect.y + row, width_), rect.width,
                    pixels.begin() + offset(0, row, rect.width));
    return pixels;
}

void BoardHistory::write(const PixelRect& rect, const std::vector<uint32_t>& pixels) {
    for (int row = 0; row < rect.height; ++row)
        std::copy_n(pixels.begin() + offset(0, row, rect.width), rect.width,
                    layer_.begin() + offset(rect.x, rect.y + row, width_));
}

bool BoardHistory::commit(const PixelRect& rect, const std::vector<uint32_t>& after) {
    if (!enabled_ || rect.empty()) return false;
    // A rectangle reaching outside is refused, not cut, since `after` is laid out for its full
    // width and height.
    if (!(rect.clipped({0, 0, width_, height_}) == rect)) return false;
    if (after.size() != static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height)) return false;
    std::vector<uint32_t> before = read(rect);
    // Encoded backwards, from the new pixels to the old, because undo starts from the new ones.
    Step step{rect, encode(after, before)};
    // Nothing changed, so no step is made and the redo stack survives.
    if (step.code.empty()) return false;
    write(rect, after);
    // Redo codes were made against the picture before this commit and would decode wrongly on the
    // new one.
    dropRedo();
    push(undo_, std::move(step));
    return true;
}

std::optional<BoardHistory::Patch> BoardHistory::flip(std::deque<Step>& from, std::deque<Step>& to) {
    if (from.empty()) return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    stepBytes_ -= step.bytes();
    std::vector<uint32_t> now = read(step.rect);
    // `now` is kept untouched beside the decoded copy, since the reverse step below needs both
    // pictures.
    std::vector<uint32_t> then = now;
    decode(step.code, then);
    write(step.rect, then);
    Patch patch{step.rect, then};
    push(to, Step{step.rect, encode(then, now)});
    return patch;
}

std::optional<BoardHistory::Patch> BoardHistory::undo() { return flip(undo_, redo_); }

std::optional<BoardHistory::Patch> BoardHistory::redo() { return flip(redo_, undo_); }

// Trimming can take even the step just added if the budget is that tight; flip() still returns its
// patch, but the move can't be reversed then.
void BoardHistory::push(std::deque<Step>& stack, Step step) {
    stepBytes_ += step.bytes();
    stack.push_back(std::move(step));
    // The oldest picture goes first: the bottom of the undo stack, then the
    // redo step furthest away.
    while (bytes() >= budget_ && !undo_.empty()) {
        stepBytes_ -= undo_.front().bytes();
        undo_.pop_front();
    }
    while (bytes() >= budget_ && !redo_.empty()) {
        stepBytes_ -= redo_.front().bytes();
        redo_.pop_front();
    }
}

void BoardHistory::dropRedo() {
    // The sizes are subtracted while the steps still exist, to keep stepBytes_ equal to what both
    // stacks hold.
    for (const Step& step : redo_) stepBytes_ -= step.bytes();
    redo_.clear();
}

void BoardHistory::reset(const std::vector<uint32_t>& layer) {
    undo_.clear();
    redo_.clear();
    stepBytes_ = 0;
    if (!enabled_) return;
    // A layer of another size is not copied; the history starts from all-zero pixels instead, so
    // layer_ keeps the size that read() and write() index by.
    if (layer.size() == layer_.size())
        layer_ = layer;
    else
        std::fill(layer_.begin(), layer_.end(), 0);
}
