-- Cube Coins: the default game script.
-- A title picture until the space bar is pressed, then the world with the
-- player: take every coin. The last one shows the time since the title and
-- "n" plays again; the best time is kept in "best_time.sav" and shown on
-- the title. Coins (script object type 0) spin; lanterns (type 1) glow on
-- their posts. Keys of the script: 1 walk, 2 drive, 3 fly, k save, l load,
-- n play again, r back to the start, b build (a corner two cubes ahead;
-- arrows and Page Up/Down move the other, space builds; a box that would
-- hold the player is refused), h help. The round's clock stops while a menu
-- is shown.
-- The script's standard library is the engine's own: no string, table or
-- math functions, no tostring. While a menu is shown the engine reports no
-- key as held, so getKey sees nothing of the keys pressed in the menu.
--
-- The state of a round lives in global variables, so that a quick save
-- holds it and a quick load brings it back:
--   "round"      the round number, 1 for the first game after the title;
--   "coins"      coins taken in this round;
--   "time ms"    milliseconds played in this round;
--   "coin X Z"   the round in which the coin at (X, Z) was taken;
--   "load asked" 1 from asking for a load until the frame after it.

-- The coins of the default world: nine on and around the plateau, one on
-- top of the stone pillar ahead to the left, reached by flying.
local nbCoins = 10
local saveFileName = "quicksave.sav"
local bestFileName = "best_time.sav"
-- The cube type that in-game building uses (brick in the default world).
local buildCubeType = 2
-- Below this height the player has fallen out of the world.
local lowestHeight = -300

local titleSprite, coinIcon
local coinModel, lanternModel, coinSound, allCoinsSound
local isTitleShown = true
local isBestTimeRead = false
local isHelpShown = true
local isLoadAsked = false
local isMenuShown = false
local bestMs = 0
local lastTime = 0
local startX, startY, startZ
local previousKeys = {}
local message, messageUntil = "", 0

-- True on the frame a key goes down.
local function pressed(key)
  local isDown = getKey(key) == 1
  local wasDown = previousKeys[key]
  previousKeys[key] = isDown
  return isDown and not wasDown
end

local function say(text)
  message = text
  messageUntil = getTime() + 2500
end

local function minimum(a, b) if a < b then return a end return b end
local function maximum(a, b) if a > b then return a end return b end

-- Milliseconds as M:SS.
local function formatTime(ms)
  local seconds = (ms - ms % 1000) / 1000
  local s = seconds % 60
  local text = (seconds - s) / 60 .. ":"
  if s < 10 then text = text .. "0" end
  return text .. s
end

local function isFinished()
  return getGlobalVar("coins") >= nbCoins
end

local function placeAtStart()
  setPlayerPosition(startX, startY, startZ)
  setPlayerMovementWalk()
  setCameraAngleAndDistance(-15, 0, 35)
end

-- A new round: every coin is back, the clock starts at 0.
local function startRound()
  addToGlobalVar("round", 1)
  setGlobalVar("coins", 0)
  setGlobalVar("time ms", 0)
  setGlobalVar("load asked", 0)
  lastTime = getTime()
  placeAtStart()
end

function lua_getNbObjects()
  return 2
end

-- The names the editor shows for the two object types.
function lua_getObjectTypeName_0()
  return "coin"
end

function lua_getObjectTypeName_1()
  return "lantern"
end

function lua_onInitGame()
  titleSprite = load2DSprite("sprites/title.png")
  coinIcon = load2DSprite("sprites/coin_icon.png")
  coinSound = loadSound("sound/coin.wav")
  allCoinsSound = loadSound("sound/all_coins.wav")
  startX, startY, startZ = getPlayerPosition()
  -- The best time comes back with the first frame (it also moves the
  -- player, who is put back at the start when the title goes).
  loadGame(bestFileName)
  setWaterEnable(1)
  print("Cube Coins ready")
end

function lua_onUninitGame()
  unload2DSprite(titleSprite)
  unload2DSprite(coinIcon)
end

-- Coins: loaded with the first coin in view, freed with the last.
function lua_load_0()
  coinModel = load3DModel("models/coin.obj")
end

-- A draw callback runs with no current object of its own (the current
-- object is the one managed last), so it cannot tell a taken coin from
-- another. The coins still to take are listed while they are managed, and
-- lua_loop draws the list after the world.
local coinsToDraw = 0
local coinX, coinY, coinZ = {}, {}, {}

local function takeCoin(name)
  setGlobalVar(name, getGlobalVar("round"))
  addToGlobalVar("coins", 1)
  if isFinished() then
    playSound(allCoinsSound)
    local ms = getGlobalVar("time ms")
    if bestMs == 0 or ms < bestMs then
      bestMs = ms
      setGlobalVar("best ms", bestMs)
      saveGame(bestFileName)
    end
  else
    playSound(coinSound)
    say("A coin!")
  end
end

function lua_manage_0()
  local x, y, z = getCurrentObjectPosition()
  local name = "coin " .. x .. " " .. z
  local isTaken = getGlobalVar(name) == getGlobalVar("round")
  if not isTaken and not isTitleShown and getDistanceToPlayer() < 12 then
    takeCoin(name)
    isTaken = true
  end
  if not isTaken then
    coinsToDraw = coinsToDraw + 1
    coinX[coinsToDraw], coinY[coinsToDraw], coinZ[coinsToDraw] = x, y, z
  end
end

function lua_draw_0()
end

local function drawCoins(count)
  if coinModel == nil then return end
  -- The coin's gold is its texture, drawn as it is.
  setColor(255, 255, 255, 255)
  for i = 1, count do
    setCurrentPosition(coinX[i], coinY[i], coinZ[i])
    rotatePosition(0, getTime() * 0.18, 0)
    draw3DModel(coinModel)
  end
end

function lua_unload_0()
  unload3DModel(coinModel)
  coinModel = nil
end

-- Lanterns: a post with a flickering light (two frames), swaying a little.
function lua_load_1()
  lanternModel = load3DModelAnimated(150, "models/lantern_frame1.obj", "models/lantern_frame2.obj")
  setModelAnimationSpeed(lanternModel, 700)
end

function lua_manage_1()
end

function lua_draw_1()
  local t = getTime() % 4000
  if t > 2000 then t = 4000 - t end
  rotatePosition(0, 0, (t - 1000) * 0.002)
  setColor(255, 255, 255, 255)
  draw3DModel(lanternModel)
end

function lua_unload_1()
  unload3DModel(lanternModel)
end

-- A load asked for in the last frame has replaced the global variables,
-- "load asked" among them, unless there was no file to load.
local function reportLoad()
  if not isLoadAsked then return end
  isLoadAsked = false
  if getGlobalVar("load asked") == 1 then
    setGlobalVar("load asked", 0)
    say("No quick save yet: k saves the game")
  else
    say("Game loaded")
  end
end

-- The cube (whole cube coordinates) holding a world position.
local function cubeOf(v)
  local c = v / 10
  return c - c % 1
end

-- A world position that startCubeCreation, which truncates toward zero,
-- turns into cube c.
local function positionOfCube(c)
  if c < 0 then return c * 10 - 5 end
  return c * 10 + 5
end

-- The in-game building starts two cubes ahead of the player, along the
-- axis nearest to where the camera looks, so that the player stands
-- outside the box it begins.
local function startBuildingAhead()
  local x, y, z = getPlayerPosition()
  local pitch, heading = getCameraAngleAndDistance()
  local quarter = ((heading % 360) + 45) / 90
  quarter = (quarter - quarter % 1) % 4
  -- Forward at heading 0 is -z, at 90 -x, at 180 +z, at 270 +x.
  local stepX = ({0, -1, 0, 1})[quarter + 1]
  local stepZ = ({-1, 0, 1, 0})[quarter + 1]
  startCubeCreation(positionOfCube(cubeOf(x) + 2 * stepX), positionOfCube(cubeOf(y)),
                    positionOfCube(cubeOf(z) + 2 * stepZ))
end

-- Whether the box between cube corners (x1, y1, z1) and (x2, y2, z2) would
-- hold a point of the player's body, from the feet to the head, with a
-- unit to spare on the sides.
local function isPlayerTouching(x1, y1, z1, x2, y2, z2)
  local x, y, z = getPlayerPosition()
  if x < x1 * 10 - 1 or x > x2 * 10 + 1 or z < z1 * 10 - 1 or z > z2 * 10 + 1 then
    return false
  end
  return y + 10 >= y1 * 10 and y <= y2 * 10
end

local function handleKeys()
  if pressed("1") then setPlayerMovementWalk() say("Walking") end
  if pressed("2") then setPlayerMovementCar() say("Driving") end
  if pressed("3") then setPlayerMovementFly() say("Flying: space climbs, c descends") end
  if pressed("h") then isHelpShown = not isHelpShown end
  if pressed("k") then saveGame(saveFileName) say("Game saved") end
  if pressed("l") then
    setGlobalVar("load asked", 1)
    isLoadAsked = true
    loadGame(saveFileName)
  end
  if pressed("n") and isFinished() then
    startRound()
    say("Collect the coins!")
  end
  if pressed("r") then
    placeAtStart()
    say("Back to the start")
  end
  if pressed("b") and isEditorMode() == 0 then
    startBuildingAhead()
    say("Building: arrows and Page Up/Down move the corner, space builds")
  end
end

local function handleBuilding()
  local isDone, ax, ay, az, mx, my, mz = manageCubeCreation()
  if isDone == 1 then
    -- The box covers both corners' cubes.
    local x1, y1, z1 = minimum(ax, mx), minimum(ay, my), minimum(az, mz)
    local x2, y2, z2 = maximum(ax, mx) + 1, maximum(ay, my) + 1, maximum(az, mz) + 1
    if isPlayerTouching(x1, y1, z1, x2, y2, z2) then
      say("Not built: the box would wall you in")
      print("Not built: the box would hold the player")
      return
    end
    createCube(x1, y1, z1, x2, y2, z2, buildCubeType)
    say("Built")
    print("Built a box")
  end
end

-- The clock runs until the last coin, and not while a menu is shown; a
-- player who fell out of the world goes back to the start.
local function updateClock()
  local now = getTime()
  if not isFinished() and not isMenuShown then
    addToGlobalVar("time ms", now - lastTime)
  end
  lastTime = now
end

function lua_onMenuShown()
  if not isTitleShown then updateClock() end
  isMenuShown = true
end

function lua_onMenuHidden()
  isMenuShown = false
  lastTime = getTime()
end

local function updateRound()
  updateClock()
  local x, y, z = getPlayerPosition()
  if y < lowestHeight then
    placeAtStart()
    say("You fell out of the world: back to the start")
  end
end

local function drawOverlay()
  local width, height = getWindowSize()
  setColor(255, 255, 255, 255)
  -- The counter is as wide as "10 / 10": it starts 110 pixels from the
  -- right edge, the coin icon before it.
  draw2DSprite(coinIcon, width - 150, 12)
  drawText(getGlobalVar("coins") .. " / " .. nbCoins, width - 110, 16)
  drawText(formatTime(getGlobalVar("time ms")), width - 110, 40)
  local period = getPeriodDuration()
  if period > 0 then
    drawText((1000000 - 1000000 % period) / period .. " fps", 10, height - 30)
  end
  if isHelpShown then
    drawText("arrows/e/d/s/f move, space jump, o/p camera", 10, 10)
    drawText("1 walk, 2 drive (flat ground), 3 fly", 10, 30)
    drawText("fly: space up, c down; r back to the start", 10, 50)
    drawText("b build, k save, l load, h help, a editor, Esc menu", 10, 70)
    drawText("The coin on the stone pillar: fly up to it", 10, 90)
  end
  if isFinished() then
    drawTextCenter("All " .. nbCoins .. " coins in " .. formatTime(getGlobalVar("time ms")))
    drawText("Press n to play again", width / 2 - 90, height / 2 + 30)
  elseif getTime() < messageUntil then
    drawTextCenter(message)
  end
end

-- The title picture, centred on a background of its border's colour so
-- that it fills any window. The world stays still behind it.
local function drawTitle()
  local width, height = getWindowSize()
  setFogColor(12, 20, 45)
  clearBackground()
  -- Sets up the 2D drawing.
  draw2DWorld()
  setColor(255, 255, 255, 255)
  draw2DSprite(titleSprite, (width - 1024) / 2, (height - 1024) / 2)
  if bestMs > 0 then
    drawText("Best time " .. formatTime(bestMs), width / 2 - 60, height / 2 + 170)
  end
  -- The editor's menus over the picture.
  if isEditorMode() == 1 then
    draw2DWorld()
  end
end

function lua_loop()
  -- The coins managed since the last call.
  local nbCoinsToDraw = coinsToDraw
  coinsToDraw = 0
  if isTitleShown then
    if not isBestTimeRead then
      isBestTimeRead = true
      bestMs = getGlobalVar("best ms")
      setPlayerMovementNone()
    end
    drawTitle()
    if pressed(" ") or pressed("\13") then
      isTitleShown = false
      setFogColor(170, 200, 235)
      startRound()
      say("Collect the coins!")
    end
    return
  end
  reportLoad()
  handleKeys()
  handleBuilding()
  updateRound()
  clearBackground()
  draw3DWorld()
  drawCoins(nbCoinsToDraw)
  draw2DWorld()
  if isEditorMode() == 0 then
    drawOverlay()
  end
end
