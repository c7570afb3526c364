/*
 * Builds the level database from its file, the catalogue that file names and the level files it
 * lists, and answers lookups by index or name. The catalogue must be read first, because each
 * level looks up its kinds in the database under construction. Kinds are held through unique_ptr,
 * so their addresses stay the same while the lists grow.
 */
#include "level/level_database.h"

#include <filesystem>
#include <set>

#include "engine/platform/content.h"
#include "level/level_content.h"

namespace Velnora {
namespace {

template <class Item>
const Item* ItemAt(const std::vector<std::unique_ptr<Item>>& items, int index) {
    // The index is tested while still signed, since -1 cast to std::size_t would become a huge
    // number. With 3 items, 0 to 2 give an item, -1 and 3 give nullptr.
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(index)].get();
}

template <class Kind>
const Kind* KindNamed(const std::vector<std::unique_ptr<Kind>>& kinds, std::string_view name) {
    // A linear search; ReadKinds refuses a repeated name, so the first match is the only one.
    for (const auto& kind : kinds)
        if (kind->Name() == name) return kind.get();
    return nullptr;
}

// One list of element kinds of the catalogue; names are unique within the list.
template <class Kind>
std::vector<std::unique_ptr<Kind>> ReadKinds(const engine::ContentNode& catalogue, std::string_view key) {
    std::vector<std::unique_ptr<Kind>> kinds;
    // Covers this one list only, so a car kind and an obstacle kind may share a name.
    std::set<std::string, std::less<>> names;
    for (const auto& entry : catalogue.Items(key)) {
        auto kind = std::make_unique<Kind>();
        std::string name = entry.Get<std::string>("name");
        if (name.empty()) entry.Fail("name", "cannot be empty");
        // The set takes a copy, because the name is still needed for the message and for SetName.
        if (!names.insert(name).second) entry.Fail("name", "\"" + name + "\" names two kinds");
        kind->SetName(std::move(name));
        kind->shopIndex = entry.Get<int>("shopIndex");
        if (kind->shopIndex < 0) entry.Fail("shopIndex", "cannot be negative");
        engine::ContentNode field = entry.Child("fieldElement");
        // The texture and the offsets fall back to defaults when absent; the size below has no
        // default.
        kind->fieldElement.texture = field.Get<std::string>("texture", "");
        kind->fieldElement.horizontalOffset = field.Get<float>("horizontalOffset", 0.0f);
        kind->fieldElement.verticalOffset = field.Get<float>("verticalOffset", 0.0f);
        kind->fieldElement.size = ReadGridSize(field, "size");
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

}  // namespace

const Level* LevelDatabase::GetLevel(int index) const { return ItemAt(levels, index); }
const ::Obstacle* LevelDatabase::GetObstacle(int index) const { return ItemAt(obstacles, index); }
const ::MovableObject* LevelDatabase::GetMovableObject(int index) const { return ItemAt(movableObjects, index); }

const ::Obstacle* LevelDatabase::FindObstacle(std::string_view name) const { return KindNamed(obstacles, name); }
const ::MovableObject* LevelDatabase::FindMovableObject(std::string_view name) const {
    return KindNamed(movableObjects, name);
}

void LevelDatabase::ReadCatalogue(const engine::ContentNode& catalogue) {
    if (catalogue.Get<std::string>("kind") != "LevelCatalogue") catalogue.Fail("kind", "must be \"LevelCatalogue\"");
    catalogueFile = catalogue.File();
    // Assigning replaces the old list and destroys its kinds, so this must not run once levels
    // point at them. If reading the cars then throws, the obstacles have already been replaced.
    obstacles = ReadKinds<::Obstacle>(catalogue, "obstacles");
    movableObjects = ReadKinds<::MovableObject>(catalogue, "movableObjects");
}

std::shared_ptr<LevelDatabase> LevelDatabase::FromContent(const engine::ContentNode& content) {
    auto database = std::make_shared<LevelDatabase>();
    database->placeholderTexture = content.Get<std::string>("placeholderTexture", "");
    database->greenTexture = content.Get<std::string>("greenTexture", "");
    database->redTexture = content.Get<std::string>("redTexture", "");
    database->itemBackgroundTexture = content.Get<std::string>("itemBackgroundTexture", "");

    database->ReadCatalogue(engine::ContentNode::Load(content.Get<std::string>("catalogue")));

    auto files = content.Items("levels");
    // Checked before a level file is opened: a list of 3 fails at once, 4 is enough.
    if (static_cast<int>(files.size()) < MIN_LEVELS_COUNT)
        content.Fail("levels", "must list at least " + std::to_string(MIN_LEVELS_COUNT) + " levels");
    for (const auto& file : files) {
        std::filesystem::path path = file.As<std::string>();
        auto level = Level::FromContent(engine::ContentNode::Load(path), *database);
        // The level is named after its file without folder or extension: "levels/level_001.json"
        // becomes "level_001".
        level->SetName(path.stem().string());
        database->levels.push_back(std::move(level));
    }
    return database;
}

}  // namespace Velnora
