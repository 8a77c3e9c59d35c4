#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/choice_list.hpp"
#include "app/help_overlay.hpp"
#include "app/app.hpp"
#include "app/menu_backdrop.hpp"
#include "app/widgets.hpp"
#include "media/rect.hpp"
#include "storage/history/level_history.hpp"
#include "storage/files/file_stamp.hpp"
#include "storage/level/open_level.hpp"
#include "storage/level/level_codec.hpp"

// One level file of the list: what its card shows, read without building
// the document, and the open level once a screen asks for it.
struct LevelEntry {
    LevelEntry(std::filesystem::path p, std::string name, LevelSummary s, std::optional<FileStamp> summary_stamp,
               std::filesystem::path history_folder)
        : path(std::move(p)),
          filename(std::move(name)),
          summary(std::move(s)),
          summary_stamp(summary_stamp),
          history(std::move(history_folder)) {}

    std::filesystem::path path;
    std::string filename;
    LevelSummary summary;
    // The file as the summary was read from it; once the document is read,
    // its file state says how the file was last read or written.
    std::optional<FileStamp> summary_stamp;
    // Where the level's earlier versions are kept.
    std::filesystem::path history;

    // The level read from the file the first time it is asked for; every
    // screen after that shares this one.
    const OpenLevelRef& level();
    // Whether the file has changed or gone since it was last read or
    // written: another program may change it while a screen shows it.
    bool changed_outside() const;
    // Reads the document afresh from the file, for a screen that found it
    // changed outside.
    void reload();
    // The level's name as the document holds it, or as the card shows it
    // while the document has not been read.
    std::string name() const;

private:
    OpenLevelRef level_;
};

// Every level file of the levels folder as a card, and the new-level button.
class LevelList : public Scene {
public:
    static constexpr int CARD_W = 700;
    static constexpr int CARD_H = 90;
    static constexpr int GAP = 14;

    LevelList(App& app);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "level-list";
    std::string_view name() const override { return NAME; }
    std::vector<SceneControl> controls() const override;

    // Every name in levels_dir that ends in ".json", sorted by character
    // code, each with what its card shows; empty when the folder is missing.
    static std::vector<std::shared_ptr<LevelEntry>> scan(const std::filesystem::path& levels_dir,
                                                         const std::filesystem::path& history);

    // Card i with the list moved up by scroll pixels.
    static Rect card_rect(int i, int scroll);
    // The card of a list of count cards under p, or -1.
    static int card_at(Point p, int scroll, int count);
    static Rect new_rect();

    const std::vector<std::shared_ptr<LevelEntry>>& levels() const { return levels_; }
    int scroll() const { return scroll_; }
    int hovered() const { return hovered_; }

private:
    // The texts of a card, laid out the first time the card is shown.
    struct CardTexts {
        Surface name;
        Surface info;
    };

    void create_new_level();
    // Levels deleted through the program, from the history (deleted_levels.cpp).
    void open_deleted();
    bool deleted_event(const Event& e);
    void restore_deleted(const DeletedLevel& level);
    const CardTexts& card_texts(std::size_t i);

    App& app_;
    MenuBackdrop bg_;
    HoverImage btn_new_;
    std::vector<std::shared_ptr<LevelEntry>> levels_;
    std::vector<CardTexts> texts_;
    Surface title_;
    Surface count_;
    Surface back_;
    Surface arrow_;
    Surface arrow_hovered_;
    int scroll_ = 0;
    int hovered_ = -1;
    HelpOverlay help_{"level-list"};  // F1
    ChoiceList deleted_;                // Ctrl+H
    std::vector<DeletedLevel> deleted_shown_;  // as listed
    std::string restore_problem_;  // why the last restore failed, shown until the next try
};
