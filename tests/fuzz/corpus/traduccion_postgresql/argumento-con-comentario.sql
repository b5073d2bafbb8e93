SELECT CONVERT(INT, '42' -- c
), CHARINDEX('.', Codigo -- c
) FROM T
