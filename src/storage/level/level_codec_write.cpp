/*
 * Writes a level by one walk, walk_level, into different sinks: limited text, unlimited text or a
 * fingerprint. An object list on its own goes through walk_objects into a text sink.
 */
#include "storage/level/level_codec.hpp"

#include "storage/json/form_walk.hpp"
#include "storage/guarded.hpp"

namespace {

// Room for the members and about a record's text for each object.
std::size_t text_estimate(const LevelData& level) {
    // A level without a list counts as having no objects; 1,000 objects give 256 + 72,000 = 72,256
    // bytes.
    const ObjectList* list = level.objects();
    return 256 + (list ? list->size() * 72 : 0);
}

}  // namespace

std::optional<std::string> level_file_text(const LevelData& level) noexcept {
    return guarded(
        [&] { return loadable_text([&](FormSink& sink) { walk_level(level, sink); }, text_estimate(level)); },
        std::nullopt);
}

std::string unlimited_level_text(const LevelData& level) noexcept {
    TextSink text(text_estimate(level));
    walk_level(level, text);
    return text.take();
}

std::string object_list_text(const ObjectList& list) noexcept {
    TextSink text(256 + list.size() * 72);
    walk_objects(list, text);
    return text.take();
}

std::uint64_t file_text_fingerprint(const LevelData& level) noexcept {
    FingerprintSink fingerprint(FingerprintSink::Of::Level);
    walk_level(level, fingerprint);
    return fingerprint.result();
}
