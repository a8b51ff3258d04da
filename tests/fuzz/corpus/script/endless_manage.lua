-- An object callback that never returns, and memory that grows in it first.
function lua_getNbObjects() return 2 end
function lua_onInitGame() end
function lua_onUninitGame() end
function lua_loop() draw3DWorld() end
local kept = {}
function lua_load_0() end
function lua_manage_0() local i = 1 while true do kept[i] = {i, i} i = i + 1 end end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() while true do end end
function lua_draw_1() end function lua_unload_1() end
