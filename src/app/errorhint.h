#pragma once

#include "check/xmlcheck.h"

#include <QString>

namespace brevlin {

// A sentence or two that explain a check's error to a book maker, with what to do about it,
// for the errors real books meet; libxml2's own words (the result's reason) for any other.
// Empty for a result that is not NotWellFormed.
QString ErrorHint(const XmlCheckResult &result);

} // namespace brevlin
