#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/column_index.hpp"
#include "content/object_kinds.hpp"
#include "content/world.hpp"
#include "media/rect.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_ref.hpp"

// A shape that keeps the kind of the object it came from: a pad's strength
// and an orb's or portal's effect depend on it.
struct TaggedRect {
    Rect rect;
    ObjectKind kind;
};

// The places in their list of the shapes a walk visits, in list order:
// either every place from 0 on, or those a column index found.
class NearShapes {
public:
    class iterator {
    public:
        iterator(const std::size_t* found, std::size_t at) : found_(found), at_(at) {}
        std::size_t operator*() const { return found_ ? found_[at_] : at_; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const std::size_t* found_;
        std::size_t at_;
    };

    // Every place from 0 to count - 1.
    static NearShapes all(std::size_t count) { return NearShapes(nullptr, count); }
    // The places in found, which must outlive the walk.
    static NearShapes of(const std::vector<std::size_t>& found) { return NearShapes(found.data(), found.size()); }

    iterator begin() const { return iterator(found_, 0); }
    iterator end() const { return iterator(found_, count_); }

private:
    NearShapes(const std::size_t* found, std::size_t count) : found_(found), count_(count) {}

    const std::size_t* found_;
    std::size_t count_;
};

// One list's shapes by column. A short list is walked whole: a few
// rectangles cost less to test than to find by column, so only a longer one
// is indexed.
class ShapeColumns {
public:
    // Indexes the first count shapes of the list; rect(shape) is a shape's
    // rectangle.
    template <class Shapes, class RectOf>
    void build(const Shapes& shapes, std::size_t count, RectOf rect) {
        count_ = count;
        index_ = ColumnIndex();
        if (!walked_whole()) index_.build_shapes(shapes, count, rect);
    }
    bool walked_whole() const { return count_ <= WALKED_WHOLE; }
    std::size_t count() const { return count_; }
    // The places of the shapes in columns first to last, in list order; for
    // a list that is not walked whole.
    void in_columns(int first, int last, std::vector<std::size_t>& out) const { index_.in_columns(first, last, out); }

private:
    // Lists up to this long are walked whole.
    static constexpr std::size_t WALKED_WHOLE = 48;

    std::size_t count_ = 0;
    ColumnIndex index_;
};

// The collision shapes of one level, built once when the play-test starts and
// never changed after: runs of the same level can share them. The floor and
// the ceiling are the last two entries of `solids`; the steps know them by
// their index, never by their coordinates. The ceiling moves while a run
// plays, so each run keeps where it stands now and puts it in place of this
// entry, which holds the ceiling as built.
struct PlayWorld {
    std::vector<Rect> solids;
    std::vector<Rect> hazards;
    std::vector<TaggedRect> pads;
    std::vector<TaggedRect> orbs;
    std::vector<TaggedRect> portals;
    int start_x = 0;
    int start_y = 0;
    int furthest_x = 0;
    int end_wall_x = 0;
    Rect end_wall_rect;

    std::size_t floor_index() const { return solids.size() - 2; }
    std::size_t ceil_index() const { return solids.size() - 1; }
    const Rect& floor_rect() const { return solids[floor_index()]; }
    const Rect& ceil_as_built() const { return solids[ceil_index()]; }

    // The shapes of each list by column. index_columns fills them from the
    // lists; call it once the lists (floor and ceiling included) are complete.
    ShapeColumns solid_columns;  // the objects' solids, not the floor and ceiling
    ShapeColumns hazard_columns;
    ShapeColumns pad_columns;
    ShapeColumns orb_columns;
    ShapeColumns portal_columns;
    void index_columns();

    // The indexes, in list order, of every shape of a list that can overlap
    // r: a walk over them meets, in the same order, every shape that a walk
    // over the whole list would find overlapping r. For the solids the
    // floor and the ceiling follow, last as in the list.
    // scratch holds the places found, when a list is long enough to need
    // its index.
    NearShapes solids_near(const Rect& r, std::vector<std::size_t>& scratch) const;
    NearShapes near(const ShapeColumns& list, const Rect& r, std::vector<std::size_t>& scratch) const {
        if (list.walked_whole()) return NearShapes::all(list.count());
        // A column more on either side than r spans: the exact tests decide.
        list.in_columns(column_of(r.left()) - 1, column_of(r.right() - 1) + 1, scratch);
        return NearShapes::of(scratch);
    }
    static constexpr int column_of(int x) { return ColumnIndex::column_of(x); }

    // The stretch [left, right) of the course, in world pixels, as a world
    // of its own: the shapes that reach into it, in list order, with the
    // floor, the ceiling, the start and the end wall. Where every box a
    // frame tests lies within the stretch, it plays exactly as this world.
    struct Slice;
    Slice slice(int left, int right) const;
};

// A stretch of a world, and for its orbs and portals their places in the
// whole world's lists: a run's used orbs and portals keep those.
struct PlayWorld::Slice {
    std::shared_ptr<const PlayWorld> world;
    std::vector<std::size_t> orbs;
    std::vector<std::size_t> portals;
};

// The parts of a level object the play-test reads. An entry without usable
// fields (see read_level_object), or whose "id" is not text, gives nullopt:
// it takes no part in play, not even for the end wall.
struct PlayObject {
    const std::string* id;
    int gx = 0;
    int gy = 0;
};
std::optional<PlayObject> read_play_object(const ObjectList& objects, std::size_t i);

// Builds the shapes, in object order, then the floor and the ceiling, the
// start position and the end wall seven cells beyond the furthest object.
PlayWorld build_play_world(const LevelData& level);
