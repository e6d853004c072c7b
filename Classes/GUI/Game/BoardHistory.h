// The steps the child can take back on the drawing board, and bring back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

/// A rectangle of layer pixels: origin at the layer's bottom-left pixel.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The smallest rectangle holding both (an empty one adds nothing).
    PixelRect united(const PixelRect& other) const;
    /// The part inside `bounds`.
    PixelRect clipped(const PixelRect& bounds) const;
    bool operator==(const PixelRect&) const = default;
};

/// Keeps a copy of the layer as it stood after the last step and, per step,
/// only what the step changed: the pixels of its rectangle that differ,
/// run-length coded, as they were on the other side of the step. Undo and
/// redo hand back the rectangle to put on the layer and turn the step round.
/// Pixels are premultiplied RGBA, one 32-bit word each, rows bottom-up.
///
/// The copy and the steps together stay under the byte budget; the oldest
/// steps go first when a new one would not fit. A new step drops the steps
/// that were undone.
class BoardHistory {
public:
    /// 16 MiB: the whole history, the copy of the layer included.
    static constexpr size_t kDefaultBudget = size_t{16} << 20;

    /// A history for a transparent layer of `width` x `height` pixels. When
    /// the copy alone does not fit the budget, nothing is ever kept.
    BoardHistory(int width, int height, size_t budget = kDefaultBudget);

    struct Patch {
        PixelRect rect;
        std::vector<uint32_t> pixels;  // rect.width x rect.height, rows bottom-up
    };

    /// The layer's rectangle after a step. False when it changed nothing
    /// (no step is kept) or the history keeps nothing.
    bool commit(const PixelRect& rect, const std::vector<uint32_t>& after);
    /// What to put on the layer to take the last step back; none when there
    /// is nothing to undo.
    std::optional<Patch> undo();
    /// What to put on the layer to do the last undone step again.
    std::optional<Patch> redo();
    /// Forgets every step; `layer` (the whole layer, rows bottom-up; empty:
    /// transparent) is the picture from now on.
    void reset(const std::vector<uint32_t>& layer = {});

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    size_t undoCount() const { return undo_.size(); }
    size_t redoCount() const { return redo_.size(); }
    /// Everything kept: the copy of the layer and every step.
    size_t bytes() const { return layerBytes() + stepBytes_; }
    size_t budget() const { return budget_; }
    /// The layer as the history knows it (rows bottom-up).
    const std::vector<uint32_t>& layer() const { return layer_; }

private:
    struct Step {
        PixelRect rect;
        std::vector<uint32_t> code;  // see encode()
        size_t bytes() const { return sizeof(Step) + code.capacity() * sizeof(uint32_t); }
    };

    /// The changes that turn `from` into `to` (same size).
    static std::vector<uint32_t> encode(const std::vector<uint32_t>& from, const std::vector<uint32_t>& to);
    /// Applies encode()'s changes to `pixels`.
    static void decode(const std::vector<uint32_t>& code, std::vector<uint32_t>& pixels);
    std::vector<uint32_t> read(const PixelRect& rect) const;
    void write(const PixelRect& rect, const std::vector<uint32_t>& pixels);
    /// Takes `step` off one stack, applies it, puts its reverse on `other`.
    std::optional<Patch> flip(std::deque<Step>& from, std::deque<Step>& to);
    void push(std::deque<Step>& stack, Step step);
    void dropRedo();
    size_t layerBytes() const { return layer_.capacity() * sizeof(uint32_t); }

    int width_;
    int height_;
    size_t budget_;
    bool enabled_;
    std::vector<uint32_t> layer_;
    std::deque<Step> undo_;  // oldest first
    std::deque<Step> redo_;  // the next to redo last
    size_t stepBytes_ = 0;
};
