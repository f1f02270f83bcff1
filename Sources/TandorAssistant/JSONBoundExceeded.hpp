#pragma once

#include "TandorCore/JSONDecoding.hpp"

namespace tandor {

// A text refused for going past a bound that its reader sets on what one text
// may cost, not for its syntax; the message names the bound.
class JSONBoundExceeded : public DecodingError {
  public:
    using DecodingError::DecodingError;
};

}  // namespace tandor
