/*
 * Looks assets up by name in the embedded data; unknown names yield an empty span.
 */
#include "arena/arena.h"
#include "core/embedded_assets.h"

namespace zv {

AssetLookup EmbeddedAssetLookup() {
  return [](std::string_view name) -> std::span<const unsigned char> {
    const EmbeddedAsset* a = FindEmbeddedAsset(name);
    if (!a) return {};
    return {a->data, a->size};
  };
}

}  // namespace zv
