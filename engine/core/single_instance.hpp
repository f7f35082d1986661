#pragma once
// The single-live-instance rule of manager components: the first instance created while no live
// one is stored takes the slot; an instance destroyed (with its scene, say) counts as none, so
// the first one created afterwards takes its place.
#include "engine/core/component.hpp"

namespace eng {

template <class T>
bool claim_single_instance(Ref<T>& slot, T* candidate) {
    if (slot) return false;
    slot = ref_of(candidate);
    return true;
}

}  // namespace eng
