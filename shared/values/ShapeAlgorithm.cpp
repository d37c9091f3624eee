// Paths that a moving shape can follow, with their names.
#include "shared/values/ShapeAlgorithm.h"

#include "shared/foundation/names/NameLookup.h"

// Indexed by the enum's value, so this order must stay Circle, Eight, Square, Random, None.
static const char* const kShapeAlgorithmNames[] = { "Circle", "Eight", "Square", "Random", "None" };

std::string GetShapeAlgorithmName(TShapeAlgorithm algorithm)
{
    return GetTableName(kShapeAlgorithmNames, static_cast<std::uint32_t>(algorithm), "");
}

TShapeAlgorithm GetShapeAlgorithmFromName(const std::string& name)
{
    // The template argument is None's value, 4, which the header gives as the result when no name
    // matches.
    return static_cast<TShapeAlgorithm>(
        FindTableName<static_cast<std::uint32_t>(TShapeAlgorithm::None)>(kShapeAlgorithmNames, name));
}
