/*
 * Binds an art view window and a change callback into an ArtBox.
 */
#include "app/art_box.h"

#include <utility>

namespace qv {

ArtBox::ArtBox(HWND box, std::function<void()> changed)
    : box_(box), view_(ArtView::Of(box)), changed_(std::move(changed)) {}

}  // namespace qv
