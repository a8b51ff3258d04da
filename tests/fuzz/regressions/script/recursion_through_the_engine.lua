-- A draw callback that draws the world again, and the object count asked
-- from inside the 2D pass that it starts: recursion through the engine.
function lua_getNbObjects() draw2DWorld() return 2 end
function lua_onInitGame() end
function lua_onUninitGame() end
function lua_loop() draw3DWorld() draw2DWorld() end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() draw3DWorld() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
