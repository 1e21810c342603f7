/*
 * Keeps the entities of a page in drawing order and builds new paths in FTmpPath, a scratch path
 * made once and reused for the life of the page. StartPath empties it and sets the first point,
 * the append calls extend it, and EndPath moves its segments into a new TPath, which normally goes
 * through AddEntity. Render then walks the entities from first to last.
 */
#include "vector/VectorialPage.h"

#include <algorithm>
#include <string>

void TvPage::Assign(const TvPage&) {}

TvVectorialPage::TvVectorialPage(TvVectorialDocument* AOwner)
    : TvPage(AOwner), FTmpPath(std::make_unique<TPath>(this)) {
  // Clear uses FTmpPath, so the initializer list has to create it first.
  Clear();
  BackgroundColor = colWhite;
  RenderInfo = TvRenderInfo{};
  RenderInfo.BackgroundColor = colWhite;
}

TvVectorialPage::~TvVectorialPage() {
  FreeUnfinishedPath();
}

TvEntity* TvVectorialPage::GetEntity(std::uint32_t ANum) const {
  if (ANum >= FEntities.size()) {
    throw EvVectorialError("TvVectorialDocument.GetEntity: Entity number out of bounds");
  }
  TvEntity* Entity = FEntities[ANum].get();
  // AddEntity stores the pointer it is given without a check, so an entry can be null.
  if (Entity == nullptr) {
    throw EvVectorialError("TvVectorialDocument.GetEntity: Invalid Entity number ANum=" +
                           std::to_string(ANum));
  }
  return Entity;
}

std::int32_t TvVectorialPage::GetEntitiesCount() const {
  return static_cast<std::int32_t>(FEntities.size());
}

TvEntity* TvVectorialPage::GetLastEntity() const {
  return FEntities.empty() ? nullptr : FEntities.back().get();
}

TvEntity* TvVectorialPage::FindAndSelectEntity(double AX, double AY) const {
  // Searches in drawing order, so where entities overlap, the one drawn earliest is tried first.
  for (const auto& Entity : FEntities) {
    if (Entity != nullptr && Entity->TryToSelect(AX, AY)) {
      return Entity.get();
    }
  }
  return nullptr;
}

TvEntity* TvVectorialPage::FindEntityWithNameAndType(const std::string& AName,
                                                     bool (*AIsType)(const TvEntity&)) const {
  for (const auto& Entity : FEntities) {
    const auto* Named = dynamic_cast<const TvNamedEntity*>(Entity.get());
    // Empty entries fail the cast above and are skipped; a null AIsType accepts a named entity of
    // any type.
    if (Named != nullptr && Named->Name == AName && (AIsType == nullptr || AIsType(*Entity))) {
      return Entity.get();
    }
  }
  return nullptr;
}

void TvVectorialPage::Clear() {
  FEntities.clear();
  // Must come before ClearTmpPath, which only lets go of the segments and does not free them.
  FreeUnfinishedPath();
  ClearTmpPath();
  FCurrentLayer = nullptr;
}

bool TvVectorialPage::DeleteEntity(std::uint32_t AIndex) {
  if (AIndex >= FEntities.size()) {
    return false;
  }
  // Later entities move down by one, so indices above AIndex held by a caller no longer match.
  FEntities.erase(FEntities.begin() + AIndex);
  return true;
}

std::unique_ptr<TvEntity> TvVectorialPage::RemoveEntity(const TvEntity* AEntity) {
  const auto Found =
      std::find_if(FEntities.begin(), FEntities.end(),
                   [AEntity](const auto& AOwned) { return AOwned.get() == AEntity; });
  if (Found == FEntities.end()) {
    return nullptr;
  }
  // Ownership is moved out before the erase, which would otherwise destroy the entity.
  std::unique_ptr<TvEntity> Removed = std::move(*Found);
  FEntities.erase(Found);
  return Removed;
}

std::int32_t TvVectorialPage::AddEntity(std::unique_ptr<TvEntity> AEntity) {
  if (FCurrentLayer != nullptr) {
    return FCurrentLayer->AddEntity(std::move(AEntity));
  }
  FEntities.push_back(std::move(AEntity));
  return static_cast<std::int32_t>(FEntities.size()) - 1;
}

std::string TvVectorialPage::GenerateDebugTree() const {
  std::string Tree = "Page entities=" + std::to_string(FEntities.size()) + "\n";
  for (const auto& Entity : FEntities) {
    Tree += "  " + (Entity ? Entity->GenerateDebugTree() : std::string("(empty)")) + "\n";
  }
  return Tree;
}

void TvVectorialPage::FreeUnfinishedPath() {
  if (FTmpPath->Len > 0) {
    FTmpPath->Clear();
  }
}

void TvVectorialPage::ClearTmpPath() {
  FTmpPath->DetachSegments();
  FTmpPath->Pen = TvPen{colBlack, psSolid, 1};
  FTmpPath->Brush = MakeBrush(colBlue, bsClear);
}

void TvVectorialPage::StartPath(double AX, double AY) {
  FreeUnfinishedPath();
  ClearTmpPath();
  FTmpPath->AppendPoint(stMoveTo, AX, AY);
}

void TvVectorialPage::SetPenWidth(std::int32_t AWidth) {
  FTmpPath->Pen.Width = AWidth;
}

void TvVectorialPage::ReservePathLines(std::size_t ALines) {
  // Reserve takes the total, not the increase: 5 segments present and 100 lines to come ask for
  // 105.
  FTmpPath->Reserve(static_cast<std::size_t>(FTmpPath->Len) + ALines);
}

void TvVectorialPage::AppendSegmentToTmpPath(TPathSegment* ASegment) {
  FTmpPath->AppendSegment(ASegment);
}

TPath* TvVectorialPage::EndPath(bool AOnlyCreate) {
  if (FTmpPath->Len == 0) {
    return nullptr;
  }
  TPath* Path = AddPathCopyMem(*FTmpPath, AOnlyCreate);
  // The segments already belong to the new path; this puts pen and brush back to their defaults
  // for the next one.
  ClearTmpPath();
  return Path;
}

TPath* TvVectorialPage::AddPathCopyMem(TPath& APath, bool AOnlyCreate) {
  auto Path = std::make_unique<TPath>(this);
  // The storage goes first and takes the render index along, so that Assign finds the index
  // matching the chain it takes over and need not copy or rebuild it: constant time.
  Path->TakeSegmentsFrom(APath);
  Path->Assign(APath);
  // The chain has one owner from here on, also if adding to the page fails.
  APath.DetachSegments();
  // Taken now because Path is null once it has been moved into AddEntity.
  TPath* Result = Path.get();
  if (AOnlyCreate) {
    return Path.release();
  }
  AddEntity(std::move(Path));
  return Result;
}

void TvVectorialPage::Render(TvDrawingSurface& ADest, std::int32_t ADestX, std::int32_t ADestY,
                             double AMulX, double AMulY) const {
  // Entities get the render info by value, so one copy with the page's background serves all.
  TvRenderInfo Info = RenderInfo;
  // Set on the copy, so the page's own RenderInfo stays as it is.
  Info.BackgroundColor = BackgroundColor;
  const std::int32_t Count = GetEntitiesCount();
  for (std::int32_t I = 0; I < Count; ++I) {
    // An empty entry makes GetEntity throw, which ends the drawing with the earlier entities
    // already painted.
    const TvEntity* Entity = GetEntity(static_cast<std::uint32_t>(I));
    Entity->Render(ADest, Info, ADestX, ADestY, AMulX, AMulY);
  }
}

void DrawVectorialToCanvas(const TvVectorialPage* ASource, TvDrawingSurface& ADest,
                           std::int32_t ADestX, std::int32_t ADestY, double AMulX, double AMulY) {
  if (ASource != nullptr) {
    ASource->Render(ADest, ADestX, ADestY, AMulX, AMulY);
  }
}
