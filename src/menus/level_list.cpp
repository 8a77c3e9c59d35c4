#include "menus/level_list.hpp"

#include <algorithm>
#include <system_error>


#include "app/navigation.hpp"
#include "content/world.hpp"
#include "media/color.hpp"
#include "menus/menu_colors.hpp"
#include "media/pictures.hpp"
#include "menus/editor_menu.hpp"
#include "menus/level_options.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/levels_folder.hpp"
#include "text/bitmap_font.hpp"

namespace {

constexpr int LIST_TOP = 160;
constexpr int PITCH = LevelList::CARD_H + LevelList::GAP;
// Cards whose bottom is above the header's foot are not drawn.
constexpr int HEADER_BOTTOM = 140;
// Each failed attempt means another program made a level in between; this
// many in a row do not happen.
constexpr int MAX_NEW_LEVEL_ATTEMPTS = 100;
// A card lights up, rim and all, under the pointer.
constexpr ButtonLook LEVEL_CARD{LEVEL_CARD_FILL, LEVEL_CARD_HOVER_FILL, LEVEL_CARD_HOVER_FILL, LEVEL_CARD_OUTLINE, ACCENT,
                                ACCENT, 2, 14};

}  // namespace

LevelList::LevelList(App& app) : app_(app) {
    bg_ = MenuBackdrop(menu_background(app.res), 130);
    btn_new_ = HoverImage(load_img(app.res.paths.sprites / "menu" / "new.png", Size{56, 56}), 1.06);
    levels_ = scan(app.res.paths.levels_dir, app.res.paths.history);
    texts_.resize(levels_.size());

    BitmapFont& font = app.res.font;
    title_ = font.render_surf("Your Levels", 48, WHITE);
    count_ = font.render_surf(std::to_string(levels_.size()) + " level(s)", 20, DIM);
    back_ = font.render_surf("ESC \u2014 back", 18, DIM);
    arrow_ = font.render_surf("\u25B6", 22, DIM);
    arrow_hovered_ = font.render_surf("\u25B6", 22, ACCENT);
}

const OpenLevelRef& LevelEntry::level() {
    if (!level_) reload();
    return level_;
}

bool LevelEntry::changed_outside() const {
    return file_stamp(path) != (level_ ? level_->document().file_state().stamp : summary_stamp);
}

void LevelEntry::reload() { level_ = std::make_shared<OpenLevel>(path, load_level(path), history); }

std::string LevelEntry::name() const { return level_ ? level_name_text(level_->document()) : summary.name; }

std::vector<std::shared_ptr<LevelEntry>> LevelList::scan(const std::filesystem::path& levels_dir,
                                                         const std::filesystem::path& history) {
    std::vector<std::shared_ptr<LevelEntry>> entries;
    for (const std::string& name : level_file_names(levels_dir)) {
        const std::filesystem::path path = levels_dir / name;
        const std::optional<FileStamp> stamp = file_stamp(path);
        entries.push_back(std::make_shared<LevelEntry>(path, name, read_level_summary(path), stamp, history));
    }
    return entries;
}

Rect LevelList::card_rect(int i, int scroll) {
    return Rect{(WIDTH - CARD_W) / 2, LIST_TOP + i * PITCH - scroll, CARD_W, CARD_H};
}

int LevelList::card_at(Point p, int scroll, int count) {
    // Cards follow each other at a fixed pitch, so the only candidate is the
    // one whose slot holds p.y; the gap below each card belongs to none.
    const long long offset = static_cast<long long>(p.y) - LIST_TOP + scroll;
    if (offset < 0) return -1;
    const long long i = offset / PITCH;
    if (i >= count) return -1;
    return card_rect(static_cast<int>(i), scroll).collidepoint(p) ? static_cast<int>(i) : -1;
}

Rect LevelList::new_rect() { return Rect{0, 0, 56, 56}.placed(Anchor::TopRight, WIDTH - 30, 30); }

void LevelList::create_new_level() {
    const std::filesystem::path& dir = app_.res.paths.levels_dir;
    // A missing folder is made first, so the button always gives a level.
    ensure_levels_dir(dir);
    LevelDataRef data = new_default_level();
    // Another instance of the program may take the same number at the same
    // moment: the file is made only while its name is free, and otherwise
    // the number after the largest one then in the folder is tried.
    std::filesystem::path path = next_level_path(dir);
    WriteResult made = create_level(path, *data);
    for (int attempt = 1; made == WriteOutcome::Exists && attempt < MAX_NEW_LEVEL_ATTEMPTS; ++attempt) {
        const std::filesystem::path next = next_level_path(dir);
        if (next == path) break;
        path = next;
        made = create_level(path, *data);
    }
    if (made == WriteOutcome::Exists) {
        // Never open an editor on a file made by someone else: the list,
        // read afresh, shows it instead.
        app_.scene = std::make_shared<LevelList>(app_);
        return;
    }
    app_.scene = app_.screens->editor(app_, std::make_shared<OpenLevel>(path, data, app_.res.paths.history),
                                      made == WriteOutcome::Failed ? LevelFileWrite::Failed : LevelFileWrite::Done);
}

void LevelList::handle_event(const Event& e) {
    if (deleted_event(e) || help_.handle(e)) return;
    if (e.type == EventType::KeyDown) {
        if (e.key == keys::ESCAPE) app_.scene = std::make_shared<EditorMenu>(app_);
        if (e.key == 'h' && app_.res.platform.modifiers().ctrl) open_deleted();
    } else if (e.type == EventType::MouseWheel) {
        scroll_ = wheel_scrolled(scroll_, e.wheel_y, 30);
    } else if (e.type == EventType::MouseDown && e.button == 1) {
        if (new_rect().collidepoint(e.x, e.y)) {
            create_new_level();
            return;
        }
        const int i = card_at(Point{e.x, e.y}, scroll_, static_cast<int>(levels_.size()));
        if (i >= 0) app_.scene = std::make_shared<LevelOptions>(app_, levels_[static_cast<std::size_t>(i)]);
    }
}

void LevelList::update() {
    hovered_ = card_at(app_.res.platform.pointer(), scroll_, static_cast<int>(levels_.size()));
}

const LevelList::CardTexts& LevelList::card_texts(std::size_t i) {
    CardTexts& t = texts_[i];
    if (!t.name) {
        const LevelEntry& entry = *levels_[i];
        BitmapFont& font = app_.res.font;
        t.name = font.render_surf(entry.summary.name, 26, WHITE);
        t.info = font.render_surf(std::to_string(entry.summary.objects) + " objects  \u00B7  " + entry.filename, 16,
                                  DIM);
    }
    return t;
}

void LevelList::draw(Surface& screen) {
    bg_.draw(screen);
    blit_anchored(screen, title_, WIDTH / 2, 80, Anchor::Center);
    blit_anchored(screen, count_, WIDTH / 2, 125, Anchor::Center);

    // Only the cards from the first one reaching the header's foot to the last
    // one starting on the screen are looked at: card i's bottom,
    // LIST_TOP + i * PITCH + CARD_H - scroll, is at least HEADER_BOTTOM from
    // i = ceil((HEADER_BOTTOM - CARD_H - LIST_TOP + scroll) / PITCH) on.
    const int count = static_cast<int>(levels_.size());
    const int first = std::max(0, -floor_div(LIST_TOP + CARD_H - HEADER_BOTTOM - scroll_, PITCH));
    for (int i = first; i < count; ++i) {
        const Rect r = card_rect(i, scroll_);
        if (r.top() > HEIGHT) break;
        if (r.bottom() < HEADER_BOTTOM) continue;
        const bool hovered = i == hovered_;
        draw_button(screen, r, LEVEL_CARD, button_state(false, hovered));
        const CardTexts& t = card_texts(static_cast<std::size_t>(i));
        blit_anchored(screen, t.name, r.x + 24, r.centery() - 12, Anchor::MidLeft);
        blit_anchored(screen, t.info, r.x + 24, r.centery() + 16, Anchor::MidLeft);
        blit_anchored(screen, hovered ? arrow_hovered_ : arrow_, r.right() - 24, r.centery(), Anchor::MidRight);
    }

    const Rect nr = new_rect();
    btn_new_.draw(screen, nr, nr.collidepoint(app_.res.platform.pointer()));
    blit_anchored(screen, back_, WIDTH / 2, 690, Anchor::Center);
    if (!restore_problem_.empty()) {
        draw_text_sys(app_.res.system_font, screen, "Not restored: " + restore_problem_, 13, RED, WIDTH / 2, 660);
    }
    help_.draw(screen, app_.res.system_font);
    deleted_.draw(screen, app_.res.system_font, app_.res.platform.pointer());
}

std::vector<SceneControl> LevelList::controls() const {
    return {{card_rect(0, 0), 3}, {card_rect(1, 0), 3}, {card_rect(2, 0), 3}, {card_rect(3, 0), 3}, {new_rect(), 3}};
}
