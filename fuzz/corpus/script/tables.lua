local t = {1, 2, 3, x = "y", [10] = false, {nested = {}}}
t[#t + 1] = t
table.insert(t, 1, "first")
table.sort({5, 3, 9, 1}, function(a, b) return a > b end)
for k, v in pairs(t) do t[k] = v end
for i, v in ipairs(t) do t[i] = tostring(v) end
return table.concat({"a", "b", 3}, ", "), table.remove(t), next(t)
