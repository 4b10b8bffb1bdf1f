/*
 * Folds a new area into the rectangles it overlaps before storing it, so the list stays free of
 * overlaps.
 */
#include "platform/damage.h"

namespace vatro::platform {
namespace {

constexpr std::size_t kMaxDamageRects = 8;

}  // namespace

void AddDamage(std::vector<Rect>& damage, Rect area) {
    // A grown area may now reach rectangles already passed over, so the scan restarts after each
    // merge; erase has also invalidated the iterator.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = damage.begin(); it != damage.end(); ++it) {
            if (!it->intersected(area).empty()) {
                area = area.united(*it);
                damage.erase(it);
                merged = true;
                break;
            }
        }
    }
    damage.push_back(area);
    if (damage.size() > kMaxDamageRects) {
        Rect all;
        for (const Rect& r : damage) all = all.united(r);
        damage.assign(1, all);
    }
}

}  // namespace vatro::platform
