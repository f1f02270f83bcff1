/*
 * Hands start-up of the image library to the vips support layer.
 */
#include "TandorDuplicates/ImageLibrary.hpp"

#include "TandorDuplicates/VipsSupport.hpp"

namespace tandor {

bool startImageLibrary() {
    return vips::started();
}

}  // namespace tandor
