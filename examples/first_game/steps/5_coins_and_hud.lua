-- Step 5 of "Your first game" (docs/FIRST_GAME.md): coins taken with a
-- sound, and a HUD with the coins taken and the time of the round.

local nbCoins = 5
-- Where the player starts: the middle of the grass platform.
local startX, startY, startZ = 0, 0, 0

local coinModel, coinIcon, coinSound
local coinsTaken = 0
local roundStart = 0
-- The coins taken in this round, by position.
local taken = {}
-- The coins to draw this frame, listed while they are managed.
local coinsToDraw = 0
local coinX, coinY, coinZ = {}, {}, {}

-- Milliseconds as seconds with one decimal: 8423 gives "8.4 s".
local function formatTime(ms)
  local tenths = (ms - ms % 100) / 100
  return (tenths - tenths % 10) / 10 .. "." .. tenths % 10 .. " s"
end

local function startRound()
  taken = {}
  coinsTaken = 0
  roundStart = getTime()
  setPlayerPosition(startX, startY, startZ)
  setPlayerMovementWalk()
  setCameraAngleAndDistance(-20, 180, 40)
end

function lua_getNbObjects()
  return 1
end

function lua_onInitGame()
  coinIcon = load2DSprite("sprites/coin_icon.png")
  coinSound = loadSound("sound/coin.wav")
  setFogColor(170, 200, 235)
  setWaterEnable(1)
  startRound()
  print("Step 5 ready")
end

function lua_onUninitGame()
  unload2DSprite(coinIcon)
end

-- Coins: script objects of type 0.
function lua_load_0()
  coinModel = load3DModel("models/coin.obj")
end

function lua_unload_0()
  unload3DModel(coinModel)
  coinModel = nil
end

function lua_manage_0()
  local x, y, z = getCurrentObjectPosition()
  local name = x .. " " .. z
  if taken[name] then return end
  if getDistanceToPlayer() < 12 then
    taken[name] = true
    coinsTaken = coinsTaken + 1
    print("Coin " .. coinsTaken .. " of " .. nbCoins)
    playSound(coinSound)
    return
  end
  coinsToDraw = coinsToDraw + 1
  coinX[coinsToDraw], coinY[coinsToDraw], coinZ[coinsToDraw] = x, y, z
end

function lua_draw_0()
end

local function drawCoins(count)
  if coinModel == nil then return end
  setColor(255, 255, 255, 255)
  for i = 1, count do
    setCurrentPosition(coinX[i], coinY[i], coinZ[i])
    rotatePosition(0, getTime() * 0.18, 0)
    draw3DModel(coinModel)
  end
end

local function drawHud()
  setColor(255, 255, 255, 255)
  draw2DSprite(coinIcon, 10, 10)
  drawText(coinsTaken .. " / " .. nbCoins, 50, 14)
  drawText("Time " .. formatTime(getTime() - roundStart), 10, 50)
end

function lua_loop()
  -- The coins managed since the last frame.
  local nbToDraw = coinsToDraw
  coinsToDraw = 0
  clearBackground()
  draw3DWorld()
  drawCoins(nbToDraw)
  draw2DWorld()
  if isEditorMode() == 0 then
    drawHud()
  end
end
