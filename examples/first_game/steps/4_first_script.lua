-- Step 4 of "Your first game" (docs/FIRST_GAME.md): the world drawn, the
-- player on the grass platform, the coins spinning where the editor put them.

local coinModel

function lua_getNbObjects()
  return 1
end

function lua_onInitGame()
  setFogColor(170, 200, 235)
  setWaterEnable(1)
  setPlayerPosition(0, 0, 0)
  setCameraAngleAndDistance(-20, 180, 40)
  print("Step 4 ready")
end

function lua_onUninitGame()
end

-- Coins: script objects of type 0.
function lua_load_0()
  coinModel = load3DModel("models/coin.obj")
end

function lua_manage_0()
end

function lua_draw_0()
  rotatePosition(0, getTime() * 0.18, 0)
  draw3DModel(coinModel)
end

function lua_unload_0()
  unload3DModel(coinModel)
end

function lua_loop()
  clearBackground()
  draw3DWorld()
  draw2DWorld()
end
