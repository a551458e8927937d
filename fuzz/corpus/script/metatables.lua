local V = {}
V.__index = V
V.__add = function(a, b) return setmetatable({x = a.x + b.x}, V) end
V.__eq = function(a, b) return a.x == b.x end
V.__lt = function(a, b) return a.x < b.x end
V.__concat = function(a, b) return tostring(a) .. tostring(b) end
V.__call = function(self, k) return self.x * k end
V.__tostring = function(self) return "V(" .. self.x .. ")" end
local a, b = setmetatable({x = 1}, V), setmetatable({x = 2}, V)
local c = a + b
return c(3), a < b, a == b, rawequal(a, a), rawget(c, "x"), getmetatable("").__index.upper("s")
