// Points and rectangles of the toolkit, in pixels of the parent's coordinate system.
#pragma once

#include <algorithm>

namespace KYTGUI {

struct ViewPoint {
    double x = 0;
    double y = 0;

    constexpr ViewPoint operator+(ViewPoint o) const { return {x + o.x, y + o.y}; }
    // Subtracting a container's top-left turns a point in the parent's coordinates into one in the
    // container's coordinates.
    constexpr ViewPoint operator-(ViewPoint o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const ViewPoint&) const = default;
};

struct ViewRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    constexpr double width() const { return right - left; }
    constexpr double height() const { return bottom - top; }
    constexpr ViewPoint topLeft() const { return {left, top}; }
    // A rect with zero width or height counts as empty, and so does an inverted one.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    // Edges belong to the rectangle.
    constexpr bool contains(ViewPoint p) const {
        // For example, (0,0,10,10) contains both (10,10) and (0,0).
        return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
    }
    constexpr bool overlaps(const ViewRect& o) const {
        // The comparisons are strict, so rects that share only an edge, such as (0,0,10,10) and
        // (10,0,20,10), do not overlap.
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    constexpr ViewRect offsetBy(ViewPoint d) const {
        return {left + d.x, top + d.y, right + d.x, bottom + d.y};
    }
    constexpr ViewRect intersection(const ViewRect& o) const {
        ViewRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                   std::min(bottom, o.bottom)};
        // Rects that do not meet give the all-default rect rather than an inverted one.
        return r.isEmpty() ? ViewRect{} : r;
    }
    constexpr ViewRect unionWith(const ViewRect& o) const {
        // An empty operand is ignored, so the union of an empty rect with r is r.
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    constexpr ViewRect movedTo(ViewPoint origin) const {
        // Size is kept; only the origin moves.
        return {origin.x, origin.y, origin.x + width(), origin.y + height()};
    }
    // Corners in any order become a rectangle with left <= right and top <= bottom.
    static constexpr ViewRect normalized(double x1, double y1, double x2, double y2) {
        // For example, corners (8,2) and (3,5) give (3,2,8,5).
        return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    constexpr bool operator==(const ViewRect&) const = default;
};

} // namespace KYTGUI
