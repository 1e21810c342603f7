#pragma once

#include "vector/DrawingSurface.h"
#include "vector/Entity.h"
#include "vector/Path.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TvVectorialDocument;

// A page of a document. The document owns its pages; a page refers to its document.
class TvPage {
public:
  explicit TvPage(TvVectorialDocument* AOwner) : FOwner(AOwner) {}
  TvPage(const TvPage&) = delete;
  TvPage& operator=(const TvPage&) = delete;
  virtual ~TvPage() = default;

  virtual void Assign(const TvPage& ASource);
  virtual TvEntity* GetEntity(std::uint32_t ANum) const = 0;
  virtual std::int32_t GetEntitiesCount() const = 0;
  virtual TvEntity* GetLastEntity() const = 0;
  // The first entity at (AX, AY) that accepts selection, or null.
  virtual TvEntity* FindAndSelectEntity(double AX, double AY) const = 0;
  // The first named entity with that name whose dynamic type is T (see the page's helper).
  virtual TvEntity* FindEntityWithNameAndType(const std::string& AName,
                                              bool (*AIsType)(const TvEntity&)) const = 0;
  virtual void Clear() = 0;
  // Frees the entity at AIndex; false when there is none.
  virtual bool DeleteEntity(std::uint32_t AIndex) = 0;
  // Takes the entity out of the page and hands it to the caller; null when absent.
  virtual std::unique_ptr<TvEntity> RemoveEntity(const TvEntity* AEntity) = 0;
  virtual std::int32_t AddEntity(std::unique_ptr<TvEntity> AEntity) = 0;
  virtual std::string GenerateDebugTree() const = 0;

  TvVectorialDocument* Owner() const { return FOwner; }

protected:
  TvVectorialDocument* FOwner; // not owned
};

// A page of entities in drawing order, with the path-building protocol: StartPath,
// SetPenWidth, AddLineToPath any number of times, EndPath.
class TvVectorialPage : public TvPage {
public:
  double Width = 0;
  double Height = 0; // the SVG writer flips Y about this height
  double MinX = 0;
  double MinY = 0;
  double MinZ = 0;
  double MaxX = 0;
  double MaxY = 0;
  double MaxZ = 0;
  TvColor BackgroundColor = colWhite;
  TvRenderInfo RenderInfo;

  explicit TvVectorialPage(TvVectorialDocument* AOwner);
  ~TvVectorialPage() override;

  // Throws EvVectorialError "TvVectorialDocument.GetEntity: Entity number out of bounds" for
  // ANum not below the count, and "... Invalid Entity number ANum=<n>" for an empty entry.
  TvEntity* GetEntity(std::uint32_t ANum) const override;
  std::int32_t GetEntitiesCount() const override;
  TvEntity* GetLastEntity() const override;
  TvEntity* FindAndSelectEntity(double AX, double AY) const override;
  TvEntity* FindEntityWithNameAndType(const std::string& AName,
                                      bool (*AIsType)(const TvEntity&)) const override;
  // Frees every entity and any path that was started and not ended. The page stays in its
  // document and works as a new one.
  void Clear() override;
  bool DeleteEntity(std::uint32_t AIndex) override;
  std::unique_ptr<TvEntity> RemoveEntity(const TvEntity* AEntity) override;
  // Takes ownership; returns the new entity's index (the count before adding). When a
  // current layer is set, the entity goes into that group instead.
  std::int32_t AddEntity(std::unique_ptr<TvEntity> AEntity) override;
  std::string GenerateDebugTree() const override;

  // Opens a new path at (AX, AY), discarding a path started and not ended. The pen and
  // brush go back to black, solid, width 1 and blue, clear.
  void StartPath(double AX, double AY);
  // Sets the width of the path being built (reset by StartPath).
  void SetPenWidth(std::int32_t AWidth);
  // Appends a line from the previous point to (AX, AY). Inline: a walk appends one line per
  // letter, and one at integer coordinates costs a byte (see TPath::AppendLine).
  void AddLineToPath(double AX, double AY) { FTmpPath->AppendLine(AX, AY); }
  // AddLineToPath(double(X), double(Y)) for each point in order, and the same path results; a
  // walk's lines go in at a few instructions each.
  void AddLinesToPath(std::span<const TvWholePoint> APoints) { FTmpPath->AppendLines(APoints); }
  // One line per symbol of ASymbols, each moving the drawing point by that symbol's step (see
  // TPath::AppendSteps); ABox widens by each point. A walk's letters go in at a few
  // instructions each.
  void AddStepsToPath(std::span<const unsigned char> ASymbols, const TvSymbolSteps& ASteps,
                      TvWholeBox& ABox) {
    FTmpPath->AppendSteps(ASymbols, ASteps, ABox);
  }
  // Makes room for ALines more lines in the path being built, so that appending them does not
  // allocate again; for callers that know how long the path will be.
  void ReservePathLines(std::size_t ALines);
  // Turns the path being built into an entity, last on the page (unless AOnlyCreate, when
  // the caller owns the returned path), handing its segments over in constant time.
  // Returns null and changes nothing when no path is being built.
  TPath* EndPath(bool AOnlyCreate = false);

  // Empties the path being built without freeing its segments, and resets its pen and brush.
  void ClearTmpPath();
  void AppendSegmentToTmpPath(TPathSegment* ASegment);
  // A new path that takes over APath's segments, added to the page unless AOnlyCreate.
  TPath* AddPathCopyMem(TPath& APath, bool AOnlyCreate);

  // Draws every entity in order onto ADest: a drawing point (x, y) lands at
  // (x * AMulX + ADestX, y * AMulY + ADestY), rounded half to even. Each entity gets a copy of
  // RenderInfo with the page's BackgroundColor. The page and its entities are only read.
  void Render(TvDrawingSurface& ADest, std::int32_t ADestX, std::int32_t ADestY, double AMulX,
              double AMulY) const;

private:
  void FreeUnfinishedPath();

  std::vector<std::unique_ptr<TvEntity>> FEntities;
  std::unique_ptr<TPath> FTmpPath;
  [[maybe_unused]] TvText* FTmpText = nullptr;      // text under construction; never set here
  TvEntityWithSubEntities* FCurrentLayer = nullptr; // never set
};

// Paints the page onto the surface (see TvVectorialPage::Render); a null page draws nothing.
void DrawVectorialToCanvas(const TvVectorialPage* ASource, TvDrawingSurface& ADest,
                           std::int32_t ADestX, std::int32_t ADestY, double AMulX, double AMulY);
