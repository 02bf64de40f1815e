// World: scenes by build index, built at the end of the frame that asked.
#include "platform/scene/World.h"


void World::RegisterScene(int buildIndex, SceneBuilder builder) { scenes_[buildIndex] = std::move(builder); }

bool World::CheckSceneRegistered(int buildIndex) const {
    if (IsSceneRegistered(buildIndex)) return true;
    log.Error("cannot load scene " + std::to_string(buildIndex) + ": no scene has that build index");
    return false;
}

void World::LoadScene(int buildIndex) {
    if (CheckSceneRegistered(buildIndex)) pendingScene_ = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
    if (inFrame_) {
        LoadScene(buildIndex);
        return;
    }
    if (!CheckSceneRegistered(buildIndex)) return;
    pendingScene_ = -1; // the last request wins
    BuildScene(buildIndex);
    // Called from a hook, routine or scene build, the objects of the callers on the stack must outlive
    // their calls: they are released at the end of the next frame instead.
    if (callbackDepth_ == 0 && buildDepth_ == 0 && !routines_.InsideRoutine()) Release();
}

void World::BuildScene(int buildIndex) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.destroyed_ && !o.parent_ && !o.kept_) Destroy(o);
    }
    activeScene_ = buildIndex;
    SceneBuilder builder = scenes_[buildIndex]; // a copy: the builder may register scenes
    BeginBuild();
    try {
        builder(*this);
    } catch (const std::exception& e) {
        ReportError(nullptr, "scene build", e.what());
    } catch (...) {
        ReportError(nullptr, "scene build", "unknown error");
    }
    EndBuild();
}

void World::LoadPendingScene() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    pendingScene_ = -1;
    BuildScene(index);
}


void World::OpenSceneForEditing(int buildIndex) {
    if (!CheckSceneRegistered(buildIndex)) return;
    editMode_ = true;
    pendingScene_ = -1;
    BuildScene(buildIndex);
    RunStarts(); // an editor has no frames: first-frame hooks run now
    Release();
}
