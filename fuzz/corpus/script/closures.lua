local function counter(start)
  local n = start
  return function(step) n = n + (step or 1) return n end
end
local c = counter(10)
for i = 1, 5 do c(i) end
local t = {c(), select('#', 1, nil, 3), ...}
return #t, unpack(t)
