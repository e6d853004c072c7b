// Maximal-rectangles packing: the free space is kept as a list of maximal
// free rectangles; each item goes where its shorter leftover side is smallest.
// The sheet is then cut down to what its items use.
#include "tools/assetgen/Packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace assetgen {

namespace {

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
// pieces, then drops the free boxes that lie inside others.
void splitFree(std::vector<Box>& free, const Box& used) {
    std::vector<Box> next;
    for (const Box& f : free) {
        if (!overlaps(f, used)) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < next.size() && !inside; ++j) {
            if (i == j) continue;
            // Of two equal boxes keep the first.
            inside = contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i);
        }
        if (!inside) free.push_back(next[i]);
    }
}

}  // namespace

bool Packer::packInto(std::vector<PackItem>& items, int width, int height, int padding) {
    // Padding goes on the right and bottom of each item; the sheet gets the
    // same margin on its left and top.
    std::vector<Box> free{{padding, padding, width - padding, height - padding}};
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int sa = std::max(items[a].width, items[a].height), sb = std::max(items[b].width, items[b].height);
        if (sa != sb) return sa > sb;
        return items[a].width * items[a].height > items[b].width * items[b].height;
    });
    for (size_t index : order) {
        PackItem& item = items[index];
        int w = item.width + padding, h = item.height + padding;
        int bestShort = INT_MAX, bestLong = INT_MAX;
        Box best{0, 0, 0, 0};
        for (const Box& f : free) {
            if (w > f.w || h > f.h) continue;
            int leftW = f.w - w, leftH = f.h - h;
            int s = std::min(leftW, leftH), l = std::max(leftW, leftH);
            if (s < bestShort || (s == bestShort && l < bestLong)) {
                bestShort = s;
                bestLong = l;
                best = {f.x, f.y, w, h};
            }
        }
        if (bestShort == INT_MAX) return false;
        item.x = best.x;
        item.y = best.y;
        splitFree(free, best);
    }
    return true;
}

bool Packer::pack(std::vector<PackItem>& items, int maxSide, int padding, int& sheetWidth, int& sheetHeight) {
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= maxSide; w *= 2)
        for (int h = 64; h <= maxSide; h *= 2) sizes.push_back({w, h});
    // Smallest area first; of equal areas the squarer sheet.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long aa = long(a.first) * a.second, ab = long(b.first) * b.second;
        if (aa != ab) return aa < ab;
        return std::abs(a.first - a.second) < std::abs(b.first - b.second);
    });
    long need = 0;
    for (const PackItem& item : items) need += long(item.width + padding) * (item.height + padding);
    for (auto [w, h] : sizes) {
        if (long(w) * h < need) continue;
        std::vector<PackItem> trial = items;
        if (packInto(trial, w, h, padding)) {
            // Sides need not be powers of two: the sheet ends where its
            // last item (and its padding) does.
            int usedW = 0, usedH = 0;
            for (const PackItem& item : trial) {
                usedW = std::max(usedW, item.x + item.width + padding);
                usedH = std::max(usedH, item.y + item.height + padding);
            }
            items = trial;
            sheetWidth = std::min(w, usedW);
            sheetHeight = std::min(h, usedH);
            return true;
        }
    }
    return false;
}

}  // namespace assetgen
