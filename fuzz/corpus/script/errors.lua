local ok, message = pcall(function() error({code = 1}) end)
local ok2, message2 = pcall(error, "plain", 2)
local ok3, message3 = xpcall(function() local x = nil; return x.field end,
                             function(m) return "handled: " .. tostring(m) end)
local ok4 = pcall(setmetatable, 1, {})
assert(not ok and not ok2 and not ok3)
local f = loadstring("return 1 + ...")
return f(41), select(2, loadstring("syntax error here")), message2, message3, ok4
