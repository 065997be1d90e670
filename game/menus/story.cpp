/*
 * Each press hides one page and shows the next; on the last page it stores 0 under the story key
 * and loads the open world.
 */
#include "game/menus/story.h"

#include "engine/core/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/sfxPlay.h"

void story::NextPage() {
    if (sfx && click) sfx->play(click);
    // With no pages this is -1, so the first press goes straight to loading.
    int last = static_cast<int>(text.size()) - 1;
    if (currentPage < last) {
        if (text[currentPage]) text[currentPage]->SetActive(false);
        ++currentPage;
        if (text[currentPage]) text[currentPage]->SetActive(true);
        return;
    }
    engine::PlayerPrefs::SetInt(Keys::story, 0);
    if (Story) Story->SetActive(false);
    if (loading) loading->SetActive(true);
    engine::SceneManager::LoadScene(SceneIndex::kOpenWorld);
}
