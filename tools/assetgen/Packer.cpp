// Maximal-rectangles packing: the free space is kept as a list of maximal
// free rectangles and each item, in turn, goes where a placement rule likes
// it best. Which rule and order pack a set tightest depends on the set, so
// the packer tries several on sheets of many widths (and heights) and keeps
// the smallest once cut down to what its items use.
#include "tools/assetgen/Packer.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <utility>

namespace assetgen {

namespace {

// Sheet widths (or heights) are tried this many texels apart: finer steps
// were measured to save well under 1 % of a sheet at ten times the time.
constexpr int kSideStep = 16;

struct Box {
    int x, y, w, h;
};

bool contains(const Box& a, const Box& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

bool overlaps(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Cuts the used box out of every free box it overlaps, keeping the maximal
// pieces, and drops the pieces that lie inside another free box. The boxes
// it does not touch lie inside no other (the list was pruned before) and
// inside no piece (a piece is part of a box of the list), so only the
// pieces need checking.
void splitFree(std::vector<Box>& free, const Box& used) {
    std::vector<Box> kept, pieces;
    for (const Box& f : free) {
        if (!overlaps(f, used)) {
            kept.push_back(f);
            continue;
        }
        if (used.x > f.x) pieces.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            pieces.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) pieces.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            pieces.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    const size_t untouched = kept.size();
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < untouched && !inside; ++j) inside = contains(kept[j], pieces[i]);
        for (size_t j = 0; j < pieces.size() && !inside; ++j) {
            if (i == j) continue;
            // Of two equal pieces keep the first.
            inside = contains(pieces[j], pieces[i]) && !(contains(pieces[i], pieces[j]) && j > i);
        }
        if (!inside) kept.push_back(pieces[i]);
    }
    free.swap(kept);
}

enum class Rule {
    // The free box whose shorter leftover side is smallest: snug fits.
    BestShortSide,
    // The free box with the least area left over.
    BestArea,
    // The highest place, then the leftmost: fills a tall sheet from the top.
    TopLeft,
};

constexpr Rule kRules[] = {Rule::BestShortSide, Rule::BestArea, Rule::TopLeft};

using Order = std::vector<size_t>;

// Item orders worth trying, largest first by a few measures.
std::vector<Order> ordersOf(const std::vector<PackItem>& items) {
    auto by = [&](auto key) {
        Order order(items.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return key(items[a]) > key(items[b]); });
        return order;
    };
    auto area = [](const PackItem& i) { return static_cast<long>(i.width) * i.height; };
    return {by([&](const PackItem& i) { return std::pair(std::max(i.width, i.height), area(i)); }),
            by([&](const PackItem& i) { return area(i); }),
            by([](const PackItem& i) { return std::pair(i.height, i.width); }),
            by([](const PackItem& i) { return std::pair(i.width, i.height); })};
}

// Places the items in `order` into `width` x `height`. Padding goes on the
// right and bottom of each item; the sheet keeps the same margin on its
// left and top. `usedWidth` and `usedHeight` end where the last item's
// padding does. False when an item does not fit.
bool place(std::vector<PackItem>& items, const Order& order, int width, int height, int padding, Rule rule,
           bool mayTurn, int& usedWidth, int& usedHeight) {
    std::vector<Box> free{{padding, padding, width - padding, height - padding}};
    usedWidth = usedHeight = 0;
    for (size_t index : order) {
        PackItem& item = items[index];
        long bestFirst = LONG_MAX, bestSecond = LONG_MAX;
        Box best{0, 0, 0, 0};
        bool bestTurned = false;
        for (const Box& f : free) {
            for (int turn = 0; turn < (mayTurn && item.width != item.height ? 2 : 1); ++turn) {
                const int w = (turn ? item.height : item.width) + padding;
                const int h = (turn ? item.width : item.height) + padding;
                if (w > f.w || h > f.h) continue;
                const int leftW = f.w - w, leftH = f.h - h;
                long first = 0, second = 0;
                switch (rule) {
                    case Rule::BestShortSide:
                        first = std::min(leftW, leftH), second = std::max(leftW, leftH);
                        break;
                    case Rule::BestArea:
                        first = static_cast<long>(f.w) * f.h - static_cast<long>(w) * h;
                        second = std::min(leftW, leftH);
                        break;
                    case Rule::TopLeft:
                        first = f.y + h, second = f.x;
                        break;
                }
                if (first < bestFirst || (first == bestFirst && second < bestSecond)) {
                    bestFirst = first, bestSecond = second;
                    best = {f.x, f.y, w, h};
                    bestTurned = turn != 0;
                }
            }
        }
        if (bestFirst == LONG_MAX) return false;
        item.x = best.x;
        item.y = best.y;
        item.turned = bestTurned;
        usedWidth = std::max(usedWidth, best.x + best.w);
        usedHeight = std::max(usedHeight, best.y + best.h);
        splitFree(free, best);
    }
    return true;
}

// The same items with width and height (and positions) swapped: packing
// against a fixed height is packing these against a fixed width.
void transpose(std::vector<PackItem>& items) {
    for (PackItem& item : items) {
        std::swap(item.width, item.height);
        std::swap(item.x, item.y);
    }
}

struct Packing {
    std::vector<PackItem> items;
    int width = 0, height = 0;
    bool found = false;

    long area() const { return static_cast<long>(width) * height; }
    // Smaller area, then squarer, then narrower.
    bool betterThan(const Packing& other) const {
        if (!other.found) return true;
        if (area() != other.area()) return area() < other.area();
        if (std::max(width, height) != std::max(other.width, other.height))
            return std::max(width, height) < std::max(other.width, other.height);
        return width < other.width;
    }
};

// The best packing of `items` over every width, height, rule and order.
Packing search(const std::vector<PackItem>& items, int maxSide, int padding, bool mayTurn) {
    long need = 0;
    for (const PackItem& item : items)
        need += static_cast<long>(item.width + padding) * (item.height + padding);
    Packing best;
    for (bool fixedWidth : {true, false}) {
        std::vector<PackItem> upright = items;
        if (!fixedWidth) transpose(upright);
        int narrowest = 0;
        for (const PackItem& item : upright)
            narrowest = std::max(narrowest, (mayTurn ? std::min(item.width, item.height) : item.width));
        std::vector<int> sides;
        for (int side = narrowest + 2 * padding; side < maxSide; side += kSideStep)
            if (static_cast<long>(side) * maxSide >= need) sides.push_back(side);
        sides.push_back(maxSide);
        for (const Order& order : ordersOf(upright))
            for (Rule rule : kRules)
                for (int side : sides) {
                    Packing trial{upright, 0, 0, true};
                    if (!place(trial.items, order, side, maxSide, padding, rule, mayTurn, trial.width,
                               trial.height))
                        continue;
                    if (!fixedWidth) {
                        transpose(trial.items);
                        std::swap(trial.width, trial.height);
                    }
                    if (trial.betterThan(best)) best = std::move(trial);
                }
    }
    return best;
}

}  // namespace

bool Packer::packInto(std::vector<PackItem>& items, int width, int height, int padding) {
    int usedWidth = 0, usedHeight = 0;
    return place(items, ordersOf(items).front(), width, height, padding, Rule::BestShortSide, false,
                 usedWidth, usedHeight);
}

bool Packer::pack(std::vector<PackItem>& items, int maxSide, int padding, int& sheetWidth, int& sheetHeight,
                  bool mayTurn) {
    Packing best = search(items, maxSide, padding, false);
    if (mayTurn) {
        // Turned items only where they save texels.
        Packing turned = search(items, maxSide, padding, true);
        if (turned.found && (!best.found || turned.area() < best.area())) best = std::move(turned);
    }
    if (!best.found) return false;
    items = std::move(best.items);
    sheetWidth = best.width;
    sheetHeight = best.height;
    return true;
}

}  // namespace assetgen
