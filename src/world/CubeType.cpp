// Cube type records, the lazy face textures and their log lines. Sprites come
// from the sprite manager, which shares each picture by file name.
#include "CubeType.h"

#include <cstdio>

#include "FatalReport.h"
#include "Image.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "WorldFile.h"

namespace {

// Field labels handed to the read helpers, one per face, in the order of textureNames.
const char *const faceNameFields[6] = {"the top texture name",   "the bottom texture name",
                                       "the front texture name", "the back texture name",
                                       "the left texture name",  "the right texture name"};

// Without a sprite manager (the model on its own, as its tests use it, with
// no window) a type holds no pictures; the game always has one.
Sprite *createShadowSprite() {
  if (spriteManager == NULL)
    return NULL;
  return spriteManager->createSprite("black_semi_transparent.png", 1);
}

// Texture 0 (none) without a picture.
int textureOfSprite(const Sprite *sprite) {
  if (sprite == NULL)
    return 0;
  // The texture of whichever image the sprite is currently showing, so the result can change as
  // the sprite's current image changes.
  return static_cast<int>(sprite->images[sprite->currentImage]->getTexture());
}

}  // namespace

CubeType::CubeType(const std::string names[6], bool stretchTexture, bool divideTextureCoordinates,
                   bool randomTextureCoordinates, bool collidable)
    : stretchTexture(stretchTexture),
      divideTextureCoordinates(divideTextureCoordinates),
      randomTextureCoordinates(randomTextureCoordinates),
      collidable(collidable) {
  for (int i = 0; i < 6; ++i)
    textureNames[i] = names[i];
  textureShadow = createShadowSprite();
}

// Reads the layout that write produces: six length-prefixed names with no terminator, then three
// option bytes and the collidable byte.
CubeType::CubeType(FILE *fd) {
  for (int i = 0; i < 6; ++i) {
    int32_t length = readInt32(fd, faceNameFields[i]);
    // The length goes through checkCountFits, at one byte per character, before it is used to size
    // the string.
    checkCountFits(fd, length, 1, faceNameFields[i]);
    textureNames[i].assign(static_cast<size_t>(length), '\0');
    // A zero length leaves the name empty and reads no bytes, so &textureNames[i][0] is only taken
    // on a non-empty string.
    if (length > 0)
      readBytes(fd, &textureNames[i][0], static_cast<size_t>(length), faceNameFields[i]);
  }
  // An option byte of 0 means on; any other value means off.
  stretchTexture = readByte(fd, "the stretch texture option") == 0;
  divideTextureCoordinates = readByte(fd, "the divide texture coordinates option") == 0;
  randomTextureCoordinates = readByte(fd, "the random texture coordinates option") == 0;
  collidable = readByte(fd, "the collidable flag") != 0;
  textureShadow = createShadowSprite();
}

// Face sprites are released first. The shadow sprite exists whenever a manager does, because every
// constructor and modify create it through createShadowSprite.
CubeType::~CubeType() {
  freeTextures();
  if (spriteManager != NULL) {
    ASSERT(textureShadow != NULL);
    spriteManager->removeSprite(textureShadow);
  }
}

void CubeType::write(FILE *fd) const {
  for (int i = 0; i < 6; ++i) {
    writeInt32(fd, static_cast<int32_t>(textureNames[i].size()));
    writeBytes(fd, textureNames[i].data(), textureNames[i].size());
  }
  // The options are written as 0 for on and 1 for off, which is the form the reader turns back
  // into true.
  writeByte(fd, stretchTexture ? 0 : 1);
  writeByte(fd, divideTextureCoordinates ? 0 : 1);
  writeByte(fd, randomTextureCoordinates ? 0 : 1);
  writeByte(fd, collidable ? 1 : 0);
}

void CubeType::loadTextures() {
  // Without a sprite manager there are no pictures to load.
  if (isTexturesLoaded() || spriteManager == NULL)
    return;
  for (int i = 0; i < 6; ++i) {
    // The asserts make sure a half-loaded state never occurs and that no sprite is overwritten
    // without being released.
    ASSERT(textureFace[i] == NULL);
    ASSERT(textureFaceShadowed[i] == NULL);
    textureFace[i] = spriteManager->createSprite("cube_textures/" + textureNames[i], 1);
    textureFaceShadowed[i] =
        spriteManager->createSprite("cube_shadowed_textures/" + textureNames[i], 1);
  }
}

void CubeType::freeTextures() {
  // Without a manager nothing is ever loaded, so this early return is the only path taken, and
  // spriteManager is never used while NULL.
  if (!isTexturesLoaded())
    return;
  printf("Free unused texture for CubeType ...\n");
  fflush(stdout);
  for (int i = 0; i < 6; ++i) {
    ASSERT(textureFace[i] != NULL);
    ASSERT(textureFaceShadowed[i] != NULL);
    spriteManager->removeSprite(textureFace[i]);
    textureFace[i] = NULL;
    spriteManager->removeSprite(textureFaceShadowed[i]);
    textureFaceShadowed[i] = NULL;
  }
  printf(" ... free unused texture done\n");
  fflush(stdout);
}

void CubeType::modify(const std::string names[6], bool stretchTexture,
                      bool divideTextureCoordinates, bool randomTextureCoordinates,
                      bool collidable) {
  // The shadow sprite and the face sprites are released and then created again. Because
  // loadTextures runs at the end, a modified type ends up with textures loaded even if it had none
  // before.
  if (textureShadow != NULL)
    spriteManager->removeSprite(textureShadow);
  textureShadow = NULL;
  freeTextures();
  for (int i = 0; i < 6; ++i)
    textureNames[i] = names[i];
  this->stretchTexture = stretchTexture;
  this->divideTextureCoordinates = divideTextureCoordinates;
  this->randomTextureCoordinates = randomTextureCoordinates;
  this->collidable = collidable;
  textureShadow = createShadowSprite();
  loadTextures();
}

// face must be 0 to 5. An unloaded face gives 0 through textureOfSprite.
int CubeType::getFaceTexture(int face) const {
  return textureOfSprite(textureFace[face]);
}

int CubeType::getFaceShadowedTexture(int face) const {
  return textureOfSprite(textureFaceShadowed[face]);
}

int CubeType::getShadowTexture() const {
  return textureOfSprite(textureShadow);
}
