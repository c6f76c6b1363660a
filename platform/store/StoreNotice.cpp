/*
 * Mirrors the settings store's notice into a text and a panel, redrawing only when the store's
 * version differs from the one last shown.
 */
#include "platform/store/StoreNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace outpost {

// Refreshes without comparing: if the store's version were still 0, like shown_, OnUpdate would
// leave the panel as it was.
void StoreNotice::OnEnable() { Refresh(); }

void StoreNotice::OnUpdate() {
  if (GetEngine().Store().NoticeVersion() != shown_) Refresh();
}

void StoreNotice::Refresh() {
  const SettingsStore& store = GetEngine().Store();
  shown_ = store.NoticeVersion();
  std::string notice = store.Notice();
  if (Text* t = message.get()) t->SetText(notice);
  if (Entity* p = panel.get()) p->SetActive(!notice.empty());
}

void StoreNotice::Reflect(ClassBuilder<StoreNotice>& c) {
  c.Field("panel", &StoreNotice::panel);
  c.Field("message", &StoreNotice::message);
}

}  // namespace outpost
